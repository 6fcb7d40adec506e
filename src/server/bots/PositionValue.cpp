#include "server/bots/PositionValue.hpp"

#include <algorithm>
#include <array>

namespace yut::server {

namespace {

constexpr YutResult MOVING_RESULTS[] = {YutResult::BACK_DO, YutResult::DO,  YutResult::GAE,
                                        YutResult::GEOL,    YutResult::YUT, YutResult::MO};

}  // namespace

PositionValue::PositionValue(const GameConfig& config, const Board& board, Weights weights)
    : board_(&board),
      weights_(weights),
      odds_(ExpectedOdds(config, {{config.gaugeCentre, 1.0}})),
      throws_(&ThrowsToFinish::For(board, odds_)),
      stepsPerThrow_(board.StepsToFinish(HOME, 0) / throws_->From(HOME, 0, false)),
      lap_(board.StepsToFinish(HOME, 0)) {}

PositionValue::Snapshot PositionValue::Take(const Game& game) const {
    Snapshot snap;
    game.VisitPieces([&](const std::vector<UnitKey>& units, const Trail& trail, bool frog) {
        if (snap.count >= static_cast<int>(snap.pieces.size())) return;
        auto& p = snap.pieces[static_cast<std::size_t>(snap.count++)];
        p.station = trail.Station();
        p.previous = trail.Previous();
        p.frog = frog;
        p.team = TeamOf(units.front().seat);
        p.units = static_cast<int>(units.size());
        for (const auto& k : units) p.seats |= 1u << k.seat;
        p.steps = stepsPerThrow_ * throws_->From(p.station, p.previous, frog);
    });
    for (int seat = 0; seat < SEATS; ++seat) {
        for (int i = 0; i < game.Config().unitsPerPlayer; ++i) {
            const UnitWhere where = game.Unit(seat, i).where;
            snap.home[static_cast<std::size_t>(seat)] += where == UnitWhere::Home ? 1 : 0;
            snap.playing[static_cast<std::size_t>(seat)] =
                snap.playing[static_cast<std::size_t>(seat)] || where != UnitWhere::Finished;
        }
    }
    return snap;
}

double PositionValue::StepsLeft(const Game& game, Team team) const { return StepsLeft(Take(game), team); }

double PositionValue::StepsLeft(const Snapshot& snap, Team team) const {
    double steps = 0;
    for (int i = 0; i < snap.count; ++i)
        if (snap.pieces[static_cast<std::size_t>(i)].team == team)
            steps += snap.pieces[static_cast<std::size_t>(i)].steps;
    int playing = 0;  // seats of the team still on the turn order
    for (int seat = 0; seat < SEATS; ++seat) {
        if (TeamOf(seat) != team) continue;
        steps += lap_ * snap.home[static_cast<std::size_t>(seat)];
        playing += snap.playing[static_cast<std::size_t>(seat)] ? 1 : 0;
    }
    // A team down to one seat on the turn order throws half as often: its steps take twice as long.
    return playing == 1 ? steps * weights_.lastSeatFactor : steps;
}

double PositionValue::ThreatOf(const Snapshot& snap, int seat) const {
    // What a catch on each station would cost the other team.
    std::array<double, EXIT_POSITION + 1> loss{};
    const Team team = TeamOf(seat);
    for (int i = 0; i < snap.count; ++i) {
        const auto& p = snap.pieces[static_cast<std::size_t>(i)];
        if (p.team != team && p.station >= 0 && p.station <= EXIT_POSITION)
            loss[static_cast<std::size_t>(p.station)] = p.units * lap_ - p.steps + weights_.throwSteps;
    }
    double expected = 0;
    for (YutResult r : MOVING_RESULTS) {
        double best = 0;
        auto consider = [&](int station, int previous, bool frog) {
            const int stop = throws_->StopAfter(station, previous, r, frog);
            if (stop >= 0 && stop < EXIT_POSITION) best = std::max(best, loss[static_cast<std::size_t>(stop)]);
        };
        // What the seat can move: the pieces holding one of its units, and one unit from home.
        for (int i = 0; i < snap.count; ++i) {
            const auto& p = snap.pieces[static_cast<std::size_t>(i)];
            if (p.seats & (1u << seat)) consider(p.station, p.previous, p.frog);
        }
        if (snap.home[static_cast<std::size_t>(seat)] > 0) consider(HOME, 0, false);
        expected += odds_[ResultSlot(r)] * best;
    }
    return expected;
}

double PositionValue::Of(const Game& game, Team side, int rootTurn) const {
    if (game.IsOver()) return game.Winner() == side ? WIN : -WIN;
    const Team other = side == Team::Cow ? Team::Rat : Team::Cow;
    const Snapshot snap = Take(game);
    double value = StepsLeft(snap, other) - StepsLeft(snap, side);
    if (game.Phase() != GamePhase::Throw) return value;
    const int seat = game.SeatOnTurn();
    const double sign = TeamOf(seat) == side ? 1.0 : -1.0;
    double inHand = 0;
    for (YutResult r : game.Banked()) inHand += StepsOf(r);
    const bool freshTurn = game.TurnCount() != rootTurn && game.Banked().empty();
    inHand += weights_.throwSteps * (game.PendingThrows() - (freshTurn ? 1 : 0));
    value += sign * (inHand + weights_.threat * ThreatOf(snap, seat));
    // The seats after it throw before this position comes round again: what they threaten counts
    // too, for less (the board will have changed by then).
    for (int k = 1; k < SEATS && weights_.laterThreat != 0; ++k) {
        const int later = (seat + k) % SEATS;
        value += (TeamOf(later) == side ? 1.0 : -1.0) * weights_.laterThreat * ThreatOf(snap, later);
    }
    return value;
}

}  // namespace yut::server
