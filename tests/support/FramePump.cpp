#include "support/FramePump.hpp"

#include <cmath>
#include <thread>

#include "engine/core/Runtime.hpp"

namespace yut::testing {

bool FramePump::Until(const std::function<bool()>& condition, long budget) {
    for (long frame = 0; frame < budget; ++frame) {
        if (condition()) return true;
        runtime_.Step(0.0);
        std::this_thread::yield();
    }
    return condition();
}

void FramePump::Advance(double seconds, const std::function<bool()>& stop) {
    const long frames = std::lround(seconds / dt_);
    for (long frame = 0; frame < frames; ++frame) {
        if (stop && stop()) return;
        runtime_.Step(dt_);
    }
}

void FramePump::Step() { runtime_.Step(dt_); }

void FramePump::Step(double dt) { runtime_.Step(dt); }

}  // namespace yut::testing
