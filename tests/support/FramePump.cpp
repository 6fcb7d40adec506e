/*
 * Steps a runtime until a condition holds or a wall-clock deadline passes, or for a set amount of
 * frame time.
 */
#include "support/FramePump.hpp"

#include <cmath>
#include <thread>

#include "engine/core/Runtime.hpp"

namespace support {

bool WaitUntil(const std::function<bool()>& condition, const std::function<void()>& step, Deadline deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        // The condition is checked again at the deadline, since another thread may have met it
        // after the loop's test. A running step is never cut short, so a wait can outlast the
        // deadline.
        if (std::chrono::steady_clock::now() >= end) return condition();
        step();
    }
    return true;
}

bool FramePump::Until(const std::function<bool()>& condition, Deadline deadline) {
    return WaitUntil(
        condition,
        [this] {
            runtime_.Step(0.0);
            if (betweenFrames) {
                betweenFrames();
            } else {
                std::this_thread::yield();
            }
        },
        deadline);
}

void FramePump::Advance(double seconds, const std::function<bool()>& stop) {
    // Rounds because the quotient may fall just under a whole number; 5.0 / 0.02 gives 250 frames.
    const long frames = std::lround(seconds / dt_);
    for (long frame = 0; frame < frames; ++frame) {
        if (stop && stop()) return;
        runtime_.Step(dt_);
    }
}

void FramePump::Step() { runtime_.Step(dt_); }

void FramePump::Step(double dt) { runtime_.Step(dt); }

}  // namespace support
