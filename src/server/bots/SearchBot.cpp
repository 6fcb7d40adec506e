#include "server/bots/SearchBot.hpp"

#include "server/bots/WinChance.hpp"

#include <limits>
#include <vector>

namespace yut::server {

namespace {

using Clock = std::chrono::steady_clock;

constexpr YutResult THROW_RESULTS[] = {YutResult::NAK,  YutResult::BACK_DO, YutResult::DO, YutResult::GAE,
                                       YutResult::GEOL, YutResult::YUT,     YutResult::MO};

// The moves worth trying: every listed destination of every unit, but one unit only of a group
// (moving any of them moves the same group).
std::vector<MoveChoice> Candidates(const Game& game) {
    std::vector<MoveChoice> out;
    const int seat = game.SeatOnTurn();
    std::vector<int> stations;
    for (const auto& move : game.LegalMoves()) {
        const UnitView unit = game.Unit(seat, move.unitIndex);
        if (unit.where == UnitWhere::Board) {
            bool seen = false;
            for (int s : stations) seen = seen || s == unit.station;
            if (seen) continue;
            stations.push_back(unit.station);
        }
        for (int place : move.destinations) out.push_back({move.unitIndex, place});
    }
    return out;
}

class Search {
public:
    Search(const SearchBot::Limits& limits, const Game& root)
        : limits_(limits),
          chance_(root.Config(), root.BoardLayout()),
          value_(root.Config(), root.BoardLayout(), limits.weights),
          side_(TeamOf(root.SeatOnTurn())),
          rootTurn_(root.TurnCount()),
          gauge_(root.Config().gaugeCentre),
          deadline_(Clock::now() + limits.timeBudget) {}

    // The best move at `depth`, or nothing when the budget ran out first.
    std::optional<std::pair<MoveChoice, double>> Root(const Game& game, int depth, bool mayExceedNodes) {
        mayExceedNodes_ = mayExceedNodes;
        std::optional<std::pair<MoveChoice, double>> best;
        for (const auto& c : Candidates(game)) {
            Game next = game;
            if (!next.Move(next.SeatOnTurn(), c.unitIndex, c.place).Accepted()) continue;
            const double v = Value(next, depth);
            if (stopped_) return std::nullopt;
            if (!best || v > best->second + 1e-9) best = {c, v};
        }
        return best;
    }

    int64_t Nodes() const { return nodes_; }

private:
    double Value(const Game& game, int depth) {
        ++nodes_;
        if ((!mayExceedNodes_ && nodes_ > limits_.nodeBudget) || ((nodes_ & 31) == 0 && Clock::now() > deadline_)) {
            stopped_ = true;
            return 0;
        }
        if (game.IsOver()) return Leaf(game);
        if (game.Phase() == GamePhase::Move) {
            const bool ours = TeamOf(game.SeatOnTurn()) == side_;
            double best = ours ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
            for (const auto& c : Candidates(game)) {
                Game next = game;
                if (!next.Move(next.SeatOnTurn(), c.unitIndex, c.place).Accepted()) continue;
                const double v = Value(next, depth);
                if (stopped_) return 0;
                best = ours ? std::max(best, v) : std::min(best, v);
            }
            return best;
        }
        if (game.Phase() != GamePhase::Throw || depth == 0) return Leaf(game);
        double expected = 0;
        for (YutResult r : THROW_RESULTS) {
            const double p = value_.Odds()[ResultSlot(r)];
            if (p <= 0) continue;
            Game next = game;
            next.ScriptThrows({r});
            next.Throw(next.SeatOnTurn(), gauge_);
            // The rare results are valued where they land, so the budget goes to the likely ones.
            const bool rare = p < limits_.rareResult;
            expected += p * (rare ? Leaf(next) : Value(next, depth - 1));
            if (stopped_) return 0;
        }
        return expected;
    }

    double Leaf(const Game& game) const {
        return limits_.winChance ? chance_.Of(game, side_, rootTurn_) : value_.Of(game, side_, rootTurn_);
    }

    const SearchBot::Limits& limits_;
    WinChance chance_;
    PositionValue value_;
    Team side_;
    int rootTurn_;
    int gauge_;
    Clock::time_point deadline_;
    int64_t nodes_ = 0;
    bool stopped_ = false;
    bool mayExceedNodes_ = false;
};

}  // namespace

SearchBot::Limits SearchBot::LimitsFor(BotLevel level) {
    Limits limits;
    switch (level) {
        case BotLevel::Easy:
        case BotLevel::Normal:
            limits.maxDepth = 0;
            limits.nodeBudget = 400;
            break;
        case BotLevel::Strong:
            limits.maxDepth = 2;
            limits.nodeBudget = 3200;
            limits.rareResult = 0.05;  // nak, back-do and mo are valued where they land
            // Its search throws for the seats after it; their threats need no estimate.
            limits.weights.laterThreat = 0;
            limits.weights.curse = 1;
            limits.weights.summon = 1;
            break;
    }
    return limits;
}

SearchBot::Decision SearchBot::ChooseMove(const Game& game) const {
    Decision decision;
    if (game.Phase() != GamePhase::Move) return decision;
    // The search plays its moves on copies of this one and reads only their positions, so none of
    // them builds the events a room would send.
    Game blind = game.Blind();
    blind.RecordEvents(false);
    Search search(limits_, blind);
    for (int depth = 0; depth <= limits_.maxDepth; ++depth) {
        // The shallowest search always runs to its end (bounded by time only), so there is a choice.
        const auto best = search.Root(blind, depth, depth == 0);
        if (!best) break;
        decision.choice = best->first;
        decision.value = best->second;
        decision.depth = depth;
    }
    decision.nodes = search.Nodes();
    return decision;
}

}  // namespace yut::server
