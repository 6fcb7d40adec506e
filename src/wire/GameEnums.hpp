#pragma once
// The event game's enumerations and fixed codes, shared by the client and the reference server.
// Enumerations are 32-bit ints on the wire.
//
// YutType is the face of a yut stick; the stick component names it as Yut::YutType through an alias
// (`using YutType = yut::YutType;`), since the component itself lives with the engine-side game code
// and this library must not depend on it.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace yut {

// The outcome of a throw; arrives as the 64-bit value of a throw-result element, read as 32 bits.
enum class YutResult : int32_t { BACK_DO = -1, NAK = 0, DO = 1, GAE = 2, GEOL = 3, YUT = 4, MO = 5 };

// Game indices 0 and 2 play for Cow, 1 and 3 for Rat.
enum class Team : int32_t { Cow = 0, Rat = 1 };

// The piece colour of game indices 0..3.
enum class CharacterColor : int32_t { Black = 0, Gray = 1, Yellow = 2, White = 3 };

enum class YutType : int32_t { Front = 0, Back = 1 };

// The phases a game-state message names (EventStateData::state).
struct GameState {
    static constexpr int32_t START = 100;     // the start announcement; turnIndex names the first player
    static constexpr int32_t THROW = 300;     // the player at turnIndex throws
    static constexpr int32_t MOVE = 301;      // the same player moves a unit with a banked result
    static constexpr int32_t TELEPORT = 303;  // a teleport is shown; the teleported group is safe until it ends

    // The timed phases of a player's turn: the timer runs and the turn's throws stay listed.
    static constexpr bool IsTimed(int32_t state) { return state == THROW || state == MOVE; }
};

// The start/finish corner: new pieces start here, and it pops as a piece leaves the board.
inline constexpr int START_POSITION = 40;
// Not a place: the last step of a move path that leaves the board.
inline constexpr int EXIT_POSITION = 42;

// The skill code a cursed unit carries while it is a frog.
inline constexpr int32_t USER_JOB_FROG = 1016;
// The job table's entry for the frog look; it is never dealt.
inline constexpr int32_t FROG_JOB_CODE = 4;

inline bool HasFrogSkill(const std::vector<int32_t>& skills) {
    return std::find(skills.begin(), skills.end(), USER_JOB_FROG) != skills.end();
}

constexpr Team TeamOf(int32_t gameIndex) { return gameIndex % 2 == 0 ? Team::Cow : Team::Rat; }
constexpr CharacterColor ColorOf(int32_t gameIndex) { return static_cast<CharacterColor>(gameIndex); }
// Two different game indices of one team.
constexpr bool ArePartners(int32_t a, int32_t b) { return a - b == 2 || b - a == 2; }

constexpr const char* NameOf(YutResult r) {
    switch (r) {
        case YutResult::BACK_DO: return "BACK_DO";
        case YutResult::NAK: return "NAK";
        case YutResult::DO: return "DO";
        case YutResult::GAE: return "GAE";
        case YutResult::GEOL: return "GEOL";
        case YutResult::YUT: return "YUT";
        case YutResult::MO: return "MO";
    }
    return "?";
}
// The result's name in asset and localization keys ("back_do"); null for a value that names no result.
constexpr const char* KeyOf(YutResult r) {
    switch (r) {
        case YutResult::BACK_DO: return "back_do";
        case YutResult::NAK: return "nak";
        case YutResult::DO: return "do";
        case YutResult::GAE: return "gae";
        case YutResult::GEOL: return "geol";
        case YutResult::YUT: return "yut";
        case YutResult::MO: return "mo";
    }
    return nullptr;
}
constexpr const char* NameOf(Team t) { return t == Team::Cow ? "Cow" : "Rat"; }

}  // namespace yut
