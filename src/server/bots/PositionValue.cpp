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

double PositionValue::PieceSteps(const PieceView& piece) const {
    return stepsPerThrow_ * throws_->From(piece.trail.Station(), piece.trail.Previous(), piece.frog);
}

double PositionValue::StepsLeft(const Game& game, Team team) const { return StepsLeft(game, team, game.Pieces()); }

double PositionValue::StepsLeft(const Game& game, Team team, const std::vector<PieceView>& pieces) const {
    double steps = 0;
    for (const auto& piece : pieces)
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
    // What a catch on each station would cost the other team.
    std::array<double, EXIT_POSITION + 1> loss{};
    for (const auto& p : pieces)
        if (!SameTeam(p.units.front().seat, seat) && p.trail.Station() <= EXIT_POSITION)
            loss[p.trail.Station()] = static_cast<double>(p.units.size()) * lap_ - PieceSteps(p) + weights_.throwSteps;
    // What the seat can move: the pieces holding one of its units, and one unit from home.
    std::array<const PieceView*, 16> movers{};
    std::size_t count = 0;
    for (const auto& p : pieces)
        if (count < movers.size() &&
            std::any_of(p.units.begin(), p.units.end(), [&](UnitKey k) { return k.seat == seat; }))
            movers[count++] = &p;
    bool fromHome = false;
    for (int i = 0; i < game.Config().unitsPerPlayer && !fromHome; ++i)
        fromHome = game.Unit(seat, i).where == UnitWhere::Home;
    static const Trail home;
    double expected = 0;
    for (YutResult r : MOVING_RESULTS) {
        double best = 0;
        auto consider = [&](const Trail& trail, bool frog) {
            const auto stop = trail.Stop(*board_, r, frog);
            if (stop && *stop >= 0 && *stop < EXIT_POSITION) best = std::max(best, loss[*stop]);
        };
        for (std::size_t m = 0; m < count; ++m) consider(movers[m]->trail, movers[m]->frog);
        if (fromHome) consider(home, false);
        expected += odds_[ResultSlot(r)] * best;
    }
    return expected;
}

double PositionValue::Of(const Game& game, Team side, int rootTurn) const {
    if (game.IsOver()) return game.Winner() == side ? WIN : -WIN;
    const Team other = side == Team::Cow ? Team::Rat : Team::Cow;
    const auto pieces = game.Pieces();
    double value = StepsLeft(game, other, pieces) - StepsLeft(game, side, pieces);
    if (game.Phase() != GamePhase::Throw) return value;
    const int seat = game.SeatOnTurn();
    const double sign = TeamOf(seat) == side ? 1.0 : -1.0;
    double inHand = 0;
    for (YutResult r : game.Banked()) inHand += StepsOf(r);
    const bool freshTurn = game.TurnCount() != rootTurn && game.Banked().empty();
    inHand += weights_.throwSteps * (game.PendingThrows() - (freshTurn ? 1 : 0));
    value += sign * (inHand + weights_.threat * ThreatOf(game, seat, pieces));
    // The seats after it throw before this position comes round again: what they threaten counts
    // too, for less (the board will have changed by then).
    for (int k = 1; k < SEATS && weights_.laterThreat != 0; ++k) {
        const int later = (seat + k) % SEATS;
        value += (TeamOf(later) == side ? 1.0 : -1.0) * weights_.laterThreat * ThreatOf(game, later, pieces);
    }
    return value;
}

}  // namespace yut::server
