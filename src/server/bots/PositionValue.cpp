#include "server/bots/PositionValue.hpp"

#include <algorithm>
#include <array>
#include <cmath>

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
        for (const auto& k : units) {
            p.seats |= 1u << k.seat;
            ++p.unitsOf[static_cast<std::size_t>(k.seat)];
        }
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

double PositionValue::RaceSteps(const Snapshot& snap, Team team, int without, int seat, double ahead) const {
    // Each seat throws once a round whoever else has finished, and moves only the pieces holding
    // its units, so the team is home when its slower seat is; the pieces both hold go to either.
    std::array<double, SEATS> own{};
    double shared = 0;
    for (int seat = 0; seat < SEATS; ++seat)
        if (TeamOf(seat) == team)
            own[static_cast<std::size_t>(seat)] = lap_ * snap.home[static_cast<std::size_t>(seat)];
    for (int i = 0; i < snap.count; ++i) {
        const auto& p = snap.pieces[static_cast<std::size_t>(i)];
        if (p.team != team) continue;
        if (i == without) {
            for (int seat = 0; seat < SEATS; ++seat)
                own[static_cast<std::size_t>(seat)] += lap_ * p.unitsOf[static_cast<std::size_t>(seat)];
            continue;
        }
        int holder = -1;
        for (int seat = 0; seat < SEATS; ++seat)
            if (p.seats & (1u << seat)) holder = holder < 0 ? seat : SEATS;
        if (holder == SEATS) {
            shared += p.steps;
        } else if (holder >= 0) {
            own[static_cast<std::size_t>(holder)] += p.steps;
        }
    }
    if (seat >= 0 && TeamOf(seat) == team)
        own[static_cast<std::size_t>(seat)] = std::max(0.0, own[static_cast<std::size_t>(seat)] - ahead);
    double a = -1;
    double b = 0;
    for (int s = 0; s < SEATS; ++s) {
        if (TeamOf(s) != team) continue;
        (a < 0 ? a : b) = own[static_cast<std::size_t>(s)];
    }
    // The shared pieces go to the seat that is ahead, then evenly.
    if (a > b) std::swap(a, b);
    const double evened = std::min(shared, b - a);
    a += evened + (shared - evened) / 2;
    b += (shared - evened) / 2;
    // In the steps of both seats (twice the slower one's), as the sum counts a balanced team.
    if (weights_.raceSpread <= 0 || a <= 0) return 2 * b;
    // The expected later finish of two seats whose steps spread normally.
    const double theta = std::sqrt(weights_.raceSpread * (a + b));
    const double alpha = (b - a) / theta;
    const double below = 0.5 * std::erfc(-alpha / std::sqrt(2.0));
    const double density = std::exp(-alpha * alpha / 2) / std::sqrt(2 * M_PI);
    return 2 * (b * below + a * (1 - below) + theta * density);
}

double PositionValue::StepsLeft(const Snapshot& snap, Team team) const {
    if (weights_.bySeat) return RaceSteps(snap, team, -1);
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
    const Team other = team == Team::Cow ? Team::Rat : Team::Cow;
    const double before = weights_.bySeat ? RaceSteps(snap, other, -1) : 0;
    // The catch's extra throw helps the catching seat's own pieces only.
    const double extraThrow = weights_.bySeat
                                  ? RaceSteps(snap, team, -1) - RaceSteps(snap, team, -1, seat, weights_.throwSteps)
                                  : weights_.throwSteps;
    for (int i = 0; i < snap.count; ++i) {
        const auto& p = snap.pieces[static_cast<std::size_t>(i)];
        if (p.team == team || p.station < 0 || p.station > EXIT_POSITION) continue;
        const double cost = weights_.bySeat ? RaceSteps(snap, other, i) - before : p.units * lap_ - p.steps;
        loss[static_cast<std::size_t>(p.station)] = cost + extraThrow;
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

PositionValue::Features PositionValue::FeaturesOf(const Game& game, bool extraThrow) const {
    const Snapshot snap = Take(game);
    const int seat = game.SeatOnTurn();
    const Team mover = TeamOf(seat);
    const Team other = mover == Team::Cow ? Team::Rat : Team::Cow;
    const double mine = StepsLeft(snap, mover);
    const double theirs = StepsLeft(snap, other);
    double banked = 0;
    for (YutResult r : game.Banked()) banked += StepsOf(r);
    int groups = 0;
    for (int i = 0; i < snap.count; ++i) {
        const auto& p = snap.pieces[static_cast<std::size_t>(i)];
        if (p.units > 1) groups += p.team == mover ? 1 : -1;
    }
    auto alone = [&](Team team) {
        int playing = 0;
        for (int s = 0; s < SEATS; ++s) playing += TeamOf(s) == team && snap.playing[static_cast<std::size_t>(s)];
        return playing == 1 ? 1.0 : 0.0;
    };
    Features f{};
    f[0] = 1;
    f[1] = (theirs - mine) / 10;
    f[2] = 10 * (theirs - mine) / (theirs + mine + 10);
    f[3] = banked / 10;
    f[4] = game.PendingThrows() - (extraThrow || game.Phase() != GamePhase::Throw ? 0 : 1);
    f[5] = ThreatOf(snap, seat) / 10;
    // The seats that throw next, passing over those whose units have all finished.
    int later = seat;
    for (int k = 1; k <= 3; ++k) {
        for (int step = 1; step <= SEATS; ++step) {
            later = (later + 1) % SEATS;
            if (snap.playing[static_cast<std::size_t>(later)]) break;
        }
        f[static_cast<std::size_t>(5 + k)] = ThreatOf(snap, later) / 10;
    }
    f[9] = alone(other) - alone(mover);
    f[10] = groups;
    return f;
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
    // What the seat has in hand moves only its own pieces (or those its partner shares).
    if (weights_.bySeat) {
        const Team mover = TeamOf(seat);
        const double before = RaceSteps(snap, mover, -1);
        inHand = before - RaceSteps(snap, mover, -1, seat, inHand);
    }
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
