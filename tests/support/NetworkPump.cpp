/*
 * Steps the runtime under a budget counted in frames, not in clock time, so the longest wait
 * depends on how fast frames run.
 */
#include "support/NetworkPump.hpp"

#include <cmath>
#include <thread>

#include "engine/core/Runtime.hpp"

namespace yut::testing {

bool NetworkPump::Until(const std::function<bool()>& condition, long budget) {
    for (long frame = 0; frame < budget; ++frame) {
        if (condition()) return true;
        runtime_.Step(0.0);
        std::this_thread::yield();
    }
    // Catches a condition met by the last step; with a budget of 0 this is the only check.
    return condition();
}

void NetworkPump::Advance(double seconds, const std::function<bool()>& stop) {
    const long frames = std::lround(seconds / dt_);
    for (long frame = 0; frame < frames; ++frame) {
        if (stop && stop()) return;
        runtime_.Step(dt_);
    }
}

void NetworkPump::Step() { runtime_.Step(dt_); }

void NetworkPump::Step(double dt) { runtime_.Step(dt); }

}  // namespace yut::testing
