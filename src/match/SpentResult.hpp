#pragma once
// Which of a turn's banked throw results a move used up, told from the move as the server sends it
// (30141: the places stepped, in order, with 42 at the end when the unit leaves the board). The
// server spends, of the results that reach the move's stop, the one of fewest steps:
//
//   - a move that stays on the board steps exactly as many places as its result (a BACK_DO steps
//     one place back; a DO one place on, and is taken first);
//   - a move that leaves the board may have had steps to spare: the smallest result of at least
//     as many steps as places in its path (42 counted);
//   - a frog steps one place whatever it threw: the smallest forward result, else a BACK_DO.
//
//   banked {4, 3}, path {1, 2, 3}       -> 3 (GEOL)
//   banked {5, 2}, path {40, 42}        -> 2 (GAE: any result of two steps or more leaves)
#include <cstdint>
#include <optional>
#include <vector>

namespace yut {

// The result spent (a YutResult value), or none when no banked result fits the move.
std::optional<int> SpentResult(const std::vector<int>& banked, const std::vector<int32_t>& path, bool frog);

}  // namespace yut
