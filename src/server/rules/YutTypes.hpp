#pragma once
// The small vocabulary of the rules engine: phases and fixed place numbers. Stick results, teams,
// state codes and the frog's codes are the wire's (wire/GameEnums.hpp), so the server sends
// what it computes without a mapping.
#include <cstdint>

#include "wire/GameEnums.hpp"

namespace yut::server {

// Phase of the game; Start, Throw, Move and Teleport are the state codes clients receive.
// NotStarted and Over never travel.
enum class GamePhase : int {
    NotStarted = 0,
    Over = 1,
    Start = GameState::START,
    Throw = GameState::THROW,
    Move = GameState::MOVE,
    Teleport = GameState::TELEPORT,
};

inline constexpr int SEATS = 4;
inline constexpr int HOME = 0;  // "not on the board yet"; never a station

inline constexpr bool SameTeam(int a, int b) { return TeamOf(a) == TeamOf(b); }

// Forward steps of a result (back-do and nak give 0).
inline constexpr int StepsOf(YutResult r) {
    const int v = static_cast<int>(r);
    return v > 0 ? v : 0;
}
// Yut and mo let the thrower throw again.
inline constexpr bool ThrowsAgain(YutResult r) { return r == YutResult::YUT || r == YutResult::MO; }

const char* NameOf(GamePhase p);

}  // namespace yut::server
