#pragma once
// The one way tests wait: on a fact, with a wall-clock deadline, so that a test whose fact never
// comes fails within seconds instead of hanging or passing by luck.
//
//   support::FramePump pump(runtime);
//   ASSERT_TRUE(pump.Until([&] { return socket->IsConnected(); }));  // frame time stands still
//   pump.Advance(5.0);                                               // exactly 5 s of frame time
//   pump.betweenFrames = support::WaitForHttp;                        // web tests: wait on sockets
//
// Until steps zero-length frames, so timers, time-outs and fixed steps do not move while the test
// waits for another thread; between two frames it runs `betweenFrames` (by default it yields the
// processor). Advance steps frames of a fixed length and so moves frame time exactly.
#include <chrono>
#include <functional>

namespace engine {
class Runtime;
}

namespace support {

using Deadline = std::chrono::steady_clock::duration;
// Long enough for a sanitizer build on a loaded machine; a passing wait takes milliseconds.
inline constexpr Deadline DefaultDeadline = std::chrono::seconds(10);

// Checks `condition`, running `step` between checks, until it holds or `deadline` has passed.
// True when it held.
bool WaitUntil(const std::function<bool()>& condition, const std::function<void()>& step,
               Deadline deadline = DefaultDeadline);

class FramePump {
public:
    explicit FramePump(engine::Runtime& runtime, double dt = 0.02) : runtime_(runtime), dt_(dt) {}

    // Steps zero-length frames until the condition holds (checked before each frame).
    bool Until(const std::function<bool()>& condition, Deadline deadline = DefaultDeadline);
    // Steps frames of dt until `seconds` of frame time have passed; stops early once `stop` holds.
    void Advance(double seconds, const std::function<bool()>& stop = {});
    // One frame of dt (runs one fixed step when dt is the fixed step).
    void Step();
    // One frame of the given length.
    void Step(double dt);

    double dt() const { return dt_; }

    // Runs between the frames of Until.
    std::function<void()> betweenFrames;

private:
    engine::Runtime& runtime_;
    double dt_;
};

}  // namespace support
