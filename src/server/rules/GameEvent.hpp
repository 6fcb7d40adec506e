#pragma once
// What the game tells the table after each action, in the order clients must see it.
// Plain structs of the rules engine; the room maps each one to its message.
//
//   PhaseChanged    -> game state (100 / 300 / 301 / 303)   GameStarted -> line-ups
//   ThrowResult     -> throw result                         MoveOptions -> allowed moves
//   UnitMoved       -> move broadcast                       Grouped     -> grouping
//   Caught          -> catch                                SkillActivated -> skill announcement
//   UnitUpdated     -> unit update (frog curse on / off)    Teleported  -> teleport
//   GameEnded       -> results (seat order)
//   ResultsForfeited has no message of its own: it is for logs (the turn simply moves on).
#include "server/rules/YutTypes.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace yut::server {

// One unit as clients know it. `groupUnits` lists the units this one carries (the carrier's
// record only; carried units' own lists are empty). `skills` holds the curses in effect
// (USER_JOB_FROG while the unit is a frog).
struct UnitInfo {
    int playerIndex = 0;
    int index = 0;
    int tier = 1;
    int jobCode = 0;
    bool isEscaped = false;  // the unit has finished
    std::vector<UnitInfo> groupUnits;
    std::vector<int> skills;
};

struct LineUp {
    int index = 0;  // seat
    std::vector<UnitInfo> units;
};

struct PhaseChanged {
    GamePhase state = GamePhase::Start;
    int64_t durationMs = 0;
    int turnIndex = 0;  // with Start: the first player; otherwise the seat the phase belongs to
    int turnCount = 0;  // turns begun so far (1 for the first turn)
};

struct GameStarted {
    std::vector<LineUp> lineUps;  // seat order
};

struct ThrowResult {
    int seat = 0;
    YutResult result = YutResult::NAK;
    int gauge = 0;
};

struct MoveInfo {
    int playerIndex = 0;
    int unitIndex = 0;
    std::vector<int> destinations;  // distinct stops of the banked results, EXIT_POSITION to finish
};

struct MoveOptions {
    int seat = 0;
    std::vector<MoveInfo> moves;  // one entry per own unit that can move
};

struct UnitMoved {
    int seat = 0;       // the player who moved
    int unitIndex = 0;  // the unit that player named (may be carried by a partner's unit)
    YutResult spent = YutResult::DO;
    UnitInfo unit;          // the moving group's carrier, with its groupUnits
    std::vector<int> path;  // every station stepped, ending with EXIT_POSITION when finishing
};

// carrier: the arriving group's top (groupUnits as after the pick-up);
// joined: the picked-up group's top (groupUnits as before).
struct Grouped {
    UnitInfo carrier;
    UnitInfo joined;
};

// One per caught group. caught carries its former groupUnits; all of them went home.
struct Caught {
    UnitInfo catcher;
    UnitInfo caught;
    int unitsCaught = 0;
};

struct SkillActivated {
    int seat = 0;
    int unitIndex = 0;
    int jobCode = 0;
    int skillCode = 0;
};

struct UnitUpdated {
    UnitInfo unit;
};

// The teleported piece is named by its group's carrier; place is the destination station.
struct Teleported {
    int seat = 0;
    int unitIndex = 0;
    int place = 0;
};

struct ResultsForfeited {
    int seat = 0;
    std::vector<YutResult> results;
};

struct PlayerResult {
    int playerIndex = 0;
    int ranking = 0;
    int rankPoint = 0;  // signed change
    int gamePoint = 0;  // units caught by this player
    int rewardAmount = 0;
    bool isWinner = false;
};

struct GameEnded {
    Team winner = Team::Cow;
    std::vector<PlayerResult> results;  // seat order
};

using GameEvent = std::variant<PhaseChanged, GameStarted, ThrowResult, MoveOptions, UnitMoved, Grouped, Caught,
                               SkillActivated, UnitUpdated, Teleported, ResultsForfeited, GameEnded>;

// The outcome of an action. A refused action carries the reason and changed nothing.
struct ActionResult {
    std::vector<GameEvent> events;
    std::optional<std::string> rejection;

    bool Accepted() const { return !rejection.has_value(); }
    static ActionResult Reject(std::string reason) {
        ActionResult r;
        r.rejection = std::move(reason);
        return r;
    }
};

// One line per event, for logs and the headless client.
std::string Describe(const GameEvent& event);

}  // namespace yut::server
