#include "server/bots/PositionValue.hpp"

#include <algorithm>

namespace yut::server {

namespace {

constexpr YutResult MOVING_RESULTS[] = {YutResult::BACK_DO, YutResult::DO,  YutResult::GAE,
                                        YutResult::GEOL,    YutResult::YUT, YutResult::MO};

}  // namespace

PositionValue::PositionValue(const GameConfig& config, const Board& board, Weights weights)
    : board_(&board),
      weights_(weights),
      odds_(ExpectedOdds(config, {{config.gaugeCentre, 1.0}})),
      lap_(board.StepsToFinish(HOME, 0)) {}

double PositionValue::PieceSteps(const PieceView& piece) const {
    const double steps = board_->StepsToFinish(piece.trail.Station(), piece.trail.Previous());
    return piece.frog ? steps * weights_.frogFactor : steps;
}

double PositionValue::StepsLeft(const Game& game, Team team) const {
    double steps = 0;
    for (const auto& piece : game.Pieces())
        if (TeamOf(piece.units.front().seat) == team) steps += PieceSteps(piece);
    int playing = 0;  // seats of the team still on the turn order
    for (int seat = 0; seat < SEATS; ++seat) {
        if (TeamOf(seat) != team) continue;
        bool plays = false;
        for (int i = 0; i < game.Config().unitsPerPlayer; ++i) {
            const UnitWhere where = game.Unit(seat, i).where;
            if (where == UnitWhere::Home) steps += lap_;
            plays = plays || where != UnitWhere::Finished;
        }
        playing += plays ? 1 : 0;
    }
    // A team down to one seat on the turn order throws half as often: its steps take twice as long.
    return playing == 1 ? steps * weights_.lastSeatFactor : steps;
}

double PositionValue::ThreatOf(const Game& game, int seat, const std::vector<PieceView>& pieces) const {
    // What the seat can move: the pieces holding one of its units, and one unit from home.
    struct Mover {
        Trail trail;
        bool frog;
    };
    std::vector<Mover> movers;
    for (const auto& p : pieces)
        if (std::any_of(p.units.begin(), p.units.end(), [&](UnitKey k) { return k.seat == seat; }))
            movers.push_back({p.trail, p.frog});
    for (int i = 0; i < game.Config().unitsPerPlayer; ++i) {
        const UnitView u = game.Unit(seat, i);
        if (u.where == UnitWhere::Home) {
            movers.push_back({Trail{}, u.frog});
            break;
        }
    }
    double expected = 0;
    for (YutResult r : MOVING_RESULTS) {
        double best = 0;
        for (const auto& m : movers) {
            const auto stop = m.trail.Stop(*board_, r, m.frog);
            if (!stop || *stop == EXIT_POSITION) continue;
            for (const auto& p : pieces) {
                if (p.trail.Station() != *stop || SameTeam(p.units.front().seat, seat)) continue;
                const double lost = static_cast<double>(p.units.size()) * lap_ - PieceSteps(p);
                best = std::max(best, lost + weights_.throwSteps);
            }
        }
        expected += odds_[ResultSlot(r)] * best;
    }
    return expected;
}

double PositionValue::Of(const Game& game, Team side, int rootTurn) const {
    if (game.IsOver()) return game.Winner() == side ? WIN : -WIN;
    const Team other = side == Team::Cow ? Team::Rat : Team::Cow;
    double value = StepsLeft(game, other) - StepsLeft(game, side);
    if (game.Phase() != GamePhase::Throw) return value;
    const int seat = game.SeatOnTurn();
    const double sign = TeamOf(seat) == side ? 1.0 : -1.0;
    double inHand = 0;
    for (YutResult r : game.Banked()) inHand += StepsOf(r);
    const bool freshTurn = game.TurnCount() != rootTurn && game.Banked().empty();
    inHand += weights_.throwSteps * (game.PendingThrows() - (freshTurn ? 1 : 0));
    const auto pieces = game.Pieces();
    value += sign * (inHand + weights_.threat * ThreatOf(game, seat, pieces));
    // The seats after it throw before this position comes round again: what they threaten counts
    // too, for less (the board will have changed by then).
    for (int k = 1; k < SEATS; ++k) {
        const int later = (seat + k) % SEATS;
        value += (TeamOf(later) == side ? 1.0 : -1.0) * weights_.laterThreat * ThreatOf(game, later, pieces);
    }
    return value;
}

}  // namespace yut::server
