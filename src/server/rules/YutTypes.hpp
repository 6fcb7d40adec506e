#pragma once
// The small vocabulary of the rules engine: stick results, teams, phases and fixed place numbers.
// Values equal the numbers the clients receive, so the server maps them one to one.
#include <cstdint>

namespace yut::server {

// Outcome of one throw of the four sticks.
enum class StickResult : int {
    BACK_DO = -1,
    NAK = 0,
    DO = 1,
    GAE = 2,
    GEOL = 3,
    YUT = 4,
    MO = 5,
};

// Seats 0 and 2 play for Cow, 1 and 3 for Rat.
enum class Side : int { Cow = 0, Rat = 1 };

// Phase of the game; Start, Throw, Move and Teleport are the state codes clients receive.
// NotStarted and Over never travel.
enum class GamePhase : int {
    NotStarted = 0,
    Over = 1,
    Start = 100,
    Throw = 300,
    Move = 301,
    Teleport = 303,
};

inline constexpr int SEATS = 4;
inline constexpr int START_POSITION = 40;   // start and finish corner
inline constexpr int EXIT_POSITION = 42;    // last entry of a path that leaves the board
inline constexpr int HOME = 0;              // "not on the board yet"; never a station
inline constexpr int USER_JOB_FROG = 1016;  // skill code carried by a cursed (frog) unit
inline constexpr int FROG_JOB_CODE = 4;     // job table entry for the frog look; never dealt

inline constexpr Side SideOf(int seat) { return seat % 2 == 0 ? Side::Cow : Side::Rat; }
inline constexpr bool SameSide(int a, int b) { return (a - b) % 2 == 0; }
inline constexpr int PartnerOf(int seat) { return (seat + 2) % SEATS; }

// Forward steps of a result (back-do and nak give 0).
inline constexpr int StepsOf(StickResult r) {
    const int v = static_cast<int>(r);
    return v > 0 ? v : 0;
}
// Yut and mo let the thrower throw again.
inline constexpr bool ThrowsAgain(StickResult r) { return r == StickResult::YUT || r == StickResult::MO; }

const char* NameOf(StickResult r);
const char* NameOf(Side s);
const char* NameOf(GamePhase p);

}  // namespace yut::server
