#pragma once
// The throw: four sticks, each flat (counted) with probability p; the count gives the result
// (1 do, 2 gae, 3 geol, 4 yut, 0 mo), and a do whose one flat stick is the marked stick is
// back-do. The gauge adds nak risk before the sticks count.
#include "server/rules/GameConfig.hpp"
#include "server/rules/YutTypes.hpp"

#include <array>
#include <utility>
#include <vector>

namespace yut::server {

class Random;

inline constexpr int STICKS = 4;
inline constexpr int MARKED_STICK = 3;  // 1-based: the fourth stick is not it; stick 3 is

YutResult ThrowSticks(Random& random, const GameConfig& config, int gauge);

// Probability of each result, indexed by ResultSlot(), for throws whose gauges follow
// `gaugeWeights` (gauge, weight; weights need not sum to 1).
using ResultOdds = std::array<double, 7>;
ResultOdds ExpectedOdds(const GameConfig& config, const std::vector<std::pair<int, double>>& gaugeWeights);

// BACK_DO..MO -> 0..6.
inline constexpr int ResultSlot(YutResult r) { return static_cast<int>(r) + 1; }
inline constexpr YutResult ResultOfSlot(int slot) { return static_cast<YutResult>(slot - 1); }

}  // namespace yut::server
