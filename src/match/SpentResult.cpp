/*
 * Compares the path's length with the banked throws: one search for the smallest forward result,
 * under a condition chosen by the kind of move, then BACK_DO as the fallback.
 */
#include "match/SpentResult.hpp"

#include "wire/GameEnums.hpp"

namespace yut {

namespace {

constexpr int kBackDo = static_cast<int>(YutResult::BACK_DO);

// The smallest banked forward result that `fits`, else none.
template <class Fits>
std::optional<int> SmallestForward(const std::vector<int>& banked, Fits fits) {
    std::optional<int> best;
    for (const int result : banked) {
        // Values below 1 are skipped here because the frog's condition accepts everything.
        if (result < 1 || !fits(result)) continue;
        if (!best || result < *best) best = result;
    }
    return best;
}

bool Banked(const std::vector<int>& banked, int result) {
    for (const int r : banked) {
        if (r == result) return true;
    }
    return false;
}

}  // namespace

std::optional<int> SpentResult(const std::vector<int>& banked, const std::vector<int32_t>& path, bool frog) {
    if (path.empty()) return std::nullopt;
    const auto steps = static_cast<int>(path.size());
    const bool leaves = path.back() == EXIT_POSITION;
    std::optional<int> spent;
    if (frog) {
        spent = SmallestForward(banked, [](int) { return true; });
    } else if (leaves) {
        // With {5, 3} banked and path {40, 42}, steps is 2 and both fit, so 3 is spent.
        spent = SmallestForward(banked, [steps](int result) { return result >= steps; });
    } else {
        spent = SmallestForward(banked, [steps](int result) { return result == steps; });
    }
    // For a move that is no frog's, {BACK_DO, 2} and path {7} give BACK_DO, since 2 is not 1.
    if (!spent && steps == 1 && !leaves && Banked(banked, kBackDo)) spent = kBackDo;
    return spent;
}

}  // namespace yut
