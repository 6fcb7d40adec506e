#pragma once
// The phase codes of EventStateData that the screens tell apart.
#include <cstdint>

namespace yut {

struct TurnStates {
    static constexpr std::int32_t kGameStart = 100;  // turnIndex names the first player
    static constexpr std::int32_t kThrow = 300;      // the player at turnIndex throws
    static constexpr std::int32_t kTurn = 301;       // a later timed phase of the same turn

    // The timed phases of a player's turn: the timer runs and the turn's throws stay listed.
    static constexpr bool IsTimed(std::int32_t state) { return state == kThrow || state == kTurn; }
};

}  // namespace yut
