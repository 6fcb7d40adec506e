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
            p.holder = p.holder < 0 || p.holder == k.seat ? k.seat : SEATS;
            if (weights_.summon != 0 && game.Config().skillsEnabled) {
                const int code = game.ReadySkillJob(k.seat, k.index);
                const Job* job = code < 0 ? nullptr : game.Jobs().Find(code);
                if (job && job->skill == SkillKind::Summon) p.summoner = k.seat;
            }
        }
        p.steps = stepsPerThrow_ * throws_->From(p.station, p.previous, frog);
    });
    // A unit neither on the board nor finished is at home.
    std::array<int, SEATS> placed{};
    for (int i = 0; i < snap.count; ++i)
        for (int seat = 0; seat < SEATS; ++seat)
            placed[static_cast<std::size_t>(seat)] +=
                snap.pieces[static_cast<std::size_t>(i)].unitsOf[static_cast<std::size_t>(seat)];
    for (int seat = 0; seat < SEATS; ++seat) {
        int finished = 0;
        for (int i = 0; i < game.Config().unitsPerPlayer; ++i) finished += game.Finished(seat, i) ? 1 : 0;
        const auto s = static_cast<std::size_t>(seat);
        snap.home[s] = game.Config().unitsPerPlayer - finished - placed[s];
        snap.playing[s] = finished < game.Config().unitsPerPlayer;
        if (weights_.curse == 0 || !game.Config().skillsEnabled) continue;
        for (int i = 0; i < game.Config().unitsPerPlayer; ++i) {
            const int code = game.ReadySkillJob(seat, i);
            const Job* job = code < 0 ? nullptr : game.Jobs().Find(code);
            if (job && job->skill == SkillKind::FrogCurse)
                snap.curseReady[static_cast<std::size_t>(TeamOf(seat))] = true;
        }
    }
    return snap;
}

double PositionValue::StepsLeft(const Game& game, Team team) const { return StepsLeft(Take(game), team); }

PositionValue::Race PositionValue::RaceOf(const Snapshot& snap, Team team) const {
    // Each seat throws once a round whoever else has finished, and moves only the pieces holding
    // its units, so the team is home when its slower seat is; the pieces both hold go to either.
    Race race;
    for (int seat = 0; seat < SEATS; ++seat)
        if (TeamOf(seat) == team)
            race.own[static_cast<std::size_t>(seat)] = lap_ * snap.home[static_cast<std::size_t>(seat)];
    for (int i = 0; i < snap.count; ++i) {
        const auto& p = snap.pieces[static_cast<std::size_t>(i)];
        if (p.team != team) continue;
        (p.holder == SEATS ? race.shared : race.own[static_cast<std::size_t>(p.holder)]) += p.steps;
    }
    return race;
}

PositionValue::Race PositionValue::Caught(Race race, const Snapshot::Piece& p) const {
    (p.holder == SEATS ? race.shared : race.own[static_cast<std::size_t>(p.holder)]) -= p.steps;
    for (int seat = 0; seat < SEATS; ++seat)
        race.own[static_cast<std::size_t>(seat)] += lap_ * p.unitsOf[static_cast<std::size_t>(seat)];
    return race;
}

PositionValue::Race PositionValue::Ahead(Race race, int seat, double steps) {
    auto& own = race.own[static_cast<std::size_t>(seat)];
    own = std::max(0.0, own - steps);
    return race;
}

double PositionValue::Finish(const Race& race, Team team) const {
    const int first = team == Team::Cow ? 0 : 1;  // the team's seats are first and first + 2
    double a = race.own[static_cast<std::size_t>(first)];
    double b = race.own[static_cast<std::size_t>(first + 2)];
    // The shared pieces go to the seat that is ahead, then evenly.
    if (a > b) std::swap(a, b);
    const double evened = std::min(race.shared, b - a);
    a += evened + (race.shared - evened) / 2;
    b += (race.shared - evened) / 2;
    // In the steps of both seats (twice the slower one's), as the sum counts a balanced team.
    if (weights_.raceSpread <= 0 || a <= 0) return 2 * b;
    // The expected later finish of two seats whose steps spread normally (variance raceSpread a
    // step): near (a + b) / 2 + sqrt(((b - a) / 2)^2 + variance / 2pi), exact when they are even
    // and tending to b as they draw apart.
    const double half = (b - a) / 2;
    const double variance = weights_.raceSpread * (a + b);
    return 2 * ((a + b) / 2 + std::sqrt(half * half + variance / (2 * M_PI)));
}

double PositionValue::StepsLeft(const Snapshot& snap, Team team) const {
    if (weights_.bySeat) return Finish(RaceOf(snap, team), team);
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

double PositionValue::SummonWorth(const Snapshot& snap, Team team) const {
    double worth = 0;
    const Race race = RaceOf(snap, team);
    const double before = Finish(race, team);
    for (int i = 0; i < snap.count; ++i) {
        const auto& p = snap.pieces[static_cast<std::size_t>(i)];
        if (p.team != team || p.summoner < 0 || snap.home[static_cast<std::size_t>(p.summoner)] == 0) continue;
        double chance = 0;
        for (YutResult r : MOVING_RESULTS) {
            const int stop = throws_->StopAfter(p.station, p.previous, r, p.frog);
            if (stop == 5 || stop == 10 || stop == 15 || stop == 22) chance += odds_[ResultSlot(r)];
        }
        if (chance > 0) worth += chance * (before - Finish(Ahead(race, p.summoner, lap_), team));
    }
    return worth;
}

double PositionValue::CurseHarm(const Snapshot& snap, Team team) const {
    // The curse takes the plain piece with the fewest steps left.
    int target = -1;
    int fewest = 0;
    for (int i = 0; i < snap.count; ++i) {
        const auto& p = snap.pieces[static_cast<std::size_t>(i)];
        if (p.team != team || p.frog) continue;
        const int left = board_->StepsToFinish(p.station, p.previous);
        if (target < 0 || left < fewest) {
            target = i;
            fewest = left;
        }
    }
    if (target < 0) return 0;
    const auto& p = snap.pieces[static_cast<std::size_t>(target)];
    const Race race = RaceOf(snap, team);
    Race cursed = race;
    (p.holder == SEATS ? cursed.shared : cursed.own[static_cast<std::size_t>(p.holder)]) +=
        stepsPerThrow_ * throws_->From(p.station, p.previous, true) - p.steps;
    return Finish(cursed, team) - Finish(race, team);
}

double PositionValue::ThreatOf(const Snapshot& snap, int seat) const {
    // What a catch on each station would cost the other team.
    std::array<double, EXIT_POSITION + 1> loss{};
    const Team team = TeamOf(seat);
    const Team other = team == Team::Cow ? Team::Rat : Team::Cow;
    const Race theirs = weights_.bySeat ? RaceOf(snap, other) : Race{};
    const double before = weights_.bySeat ? Finish(theirs, other) : 0;
    // The catch's extra throw helps the catching seat's own pieces only.
    double extraThrow = weights_.throwSteps;
    if (weights_.bySeat) {
        const Race ours = RaceOf(snap, team);
        extraThrow = Finish(ours, team) - Finish(Ahead(ours, seat, weights_.throwSteps), team);
    }
    for (int i = 0; i < snap.count; ++i) {
        const auto& p = snap.pieces[static_cast<std::size_t>(i)];
        if (p.team == team || p.station < 0 || p.station > EXIT_POSITION) continue;
        const double cost = weights_.bySeat ? Finish(Caught(theirs, p), other) - before : p.units * lap_ - p.steps;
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
    if (weights_.curse != 0 && weights_.bySeat) {
        if (snap.curseReady[static_cast<std::size_t>(side)]) value += weights_.curse * CurseHarm(snap, other);
        if (snap.curseReady[static_cast<std::size_t>(other)]) value -= weights_.curse * CurseHarm(snap, side);
    }
    if (weights_.summon != 0 && weights_.bySeat)
        value += weights_.summon * (SummonWorth(snap, side) - SummonWorth(snap, other));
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
        const Race race = RaceOf(snap, mover);
        inHand = Finish(race, mover) - Finish(Ahead(race, seat, inHand), mover);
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
