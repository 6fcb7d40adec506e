#pragma once
// What a position is worth to one team, in board steps: the steps the other team still needs to
// bring every unit home less the steps this team needs. A piece's steps are the throws it still
// needs on average (ThrowsToFinish: shortcuts ahead count, a frog's one step per result too), in
// steps; a group counts them once (it moves as one). A team's steps are a race of its two seats,
// since each moves only the pieces holding its units: the team is home when its slower seat is.
// A position where a seat is about to throw adds what that throw may catch and what the seat has
// in hand; an unused frog curse may count the harm it will do, and an unused summon what it may
// bring.
//
//   PositionValue value(game.Config(), game.BoardLayout());
//   double v = value.Of(game, Team::Cow, game.TurnCount());
#include "server/bots/ThrowsToFinish.hpp"
#include "server/rules/Game.hpp"
#include "server/rules/StickThrow.hpp"

#include <array>

namespace yut::server {

struct ValueWeights {
    double frogFactor = 2.4;      // steps a frog's step costs (a result moves it one station)
    double throwSteps = 4.0;      // what a throw in hand is worth (yut and mo throw again), and a catch's extra throw
    double threat = 1.0;          // share of the next throw's best catch counted
    double laterThreat = 0.3;     // the same for the three seats after it
    double lastSeatFactor = 2.0;  // a team whose other seat has finished moves at half the rate
    // Count a team's steps as a race of its two seats (each moves only pieces holding its units,
    // one throw a round), not as their sum.
    bool bySeat = true;
    // Spread of a seat's steps left, as a variance per step: two seats close in the race finish,
    // on average, later than the slower one's expected steps say.
    double raceSpread = 1;
    // Share counted of the harm a team's unused frog curse will do to the other team's leading
    // piece when it fires (at the cursing unit's next stop).
    double curse = 0;
    // Share counted of a ready summon: the chance the piece's next stop is a corner or the centre
    // times what bringing a unit from home there saves its seat.
    double summon = 0;
};

class PositionValue {
public:
    using Weights = ValueWeights;
    static constexpr double WIN = 1000;

    PositionValue(const GameConfig& config, const Board& board, Weights weights = {});

    // The worth to `side` of a position; `rootTurn` is the TurnCount() of the turn being decided,
    // so that a fresh turn's throw is not counted as an extra one.
    double Of(const Game& game, Team side, int rootTurn) const;

    // Steps the team still needs to finish every unit, counted double when one seat plays alone.
    double StepsLeft(const Game& game, Team team) const;
    // The inputs of the learned win chance (WinChance), seen from the team of the seat on turn
    // (the mover) against the other: a constant, the step lead (plain and relative to the steps
    // left), the mover's results in hand, its extra throws, the next throw's expected catch for the
    // mover and each of the three seats after it, the teams down to one seat, and the groups.
    // `extraThrow`: the throw pending now is one more of the same turn, not the turn's first.
    static constexpr int FEATURES = 11;
    using Features = std::array<double, FEATURES>;
    Features FeaturesOf(const Game& game, bool extraThrow) const;

    // The odds of a throw at the gauge's centre, by ResultSlot.
    const ResultOdds& Odds() const { return odds_; }

private:
    // The board as the valuation needs it, gathered once per position.
    struct Snapshot {
        struct Piece {
            int station = 0;
            int previous = 0;
            bool frog = false;
            Team team = Team::Cow;
            int units = 0;
            unsigned seats = 0;                // bit per seat with a unit in it
            std::array<int, SEATS> unitsOf{};  // by seat
            int holder = -1;                   // the one seat with units in it, or SEATS for two
            int summoner = -1;                 // the seat of a unit in it with its summon unused
            double steps = 0;
        };
        std::array<Piece, 4 * SEATS> pieces;
        int count = 0;
        std::array<int, SEATS> home{};
        std::array<bool, SEATS> playing{};  // the seat has a unit not finished
        std::array<bool, 2> curseReady{};   // by team: a unit in play has its frog curse unused
    };
    Snapshot Take(const Game& game) const;
    double StepsLeft(const Snapshot& snapshot, Team team) const;
    // The steps left by seat race: what each seat alone must move, and the pieces both seats
    // of the team hold.
    struct Race {
        std::array<double, SEATS> own{};
        double shared = 0;
    };
    Race RaceOf(const Snapshot& snapshot, Team team) const;
    // The same race with piece `p` caught and back home, or with `steps` in hand for `seat`.
    Race Caught(Race race, const Snapshot::Piece& p) const;
    static Race Ahead(Race race, int seat, double steps);
    // The team's steps left, in the steps of both seats (twice the slower one's).
    double Finish(const Race& race, Team team) const;
    // What the ready summons of the team's pieces are worth to it.
    double SummonWorth(const Snapshot& snapshot, Team team) const;
    // What turning the team's leading plain piece into a frog would cost it.
    double CurseHarm(const Snapshot& snapshot, Team team) const;
    // The expected best catch of the seat's next throw, in the steps it costs the caught team.
    double ThreatOf(const Snapshot& snapshot, int seat) const;

    const Board* board_;
    Weights weights_;
    ResultOdds odds_;
    const ThrowsToFinish* throws_;
    double stepsPerThrow_;  // the table's throws in steps, so that a piece at home counts a lap
    int lap_;
};

}  // namespace yut::server
