#pragma once
// Steps the engine's frames for tests that wait on another thread or on frame time.
//
//   NetworkPump pump(runtime);
//   ASSERT_TRUE(pump.Until([&] { return socket->IsConnected(); }));  // frame time stands still
//   pump.Advance(5.0);                                               // 5 s of frame time
//
// Until steps zero-length frames, so timers, time-outs and fixed steps do not move while the test
// waits for the network thread; it gives up when the frame budget runs out. Advance steps frames of
// a fixed length and so moves frame time exactly.
#include <functional>

namespace engine {
class Runtime;
}

namespace yut::testing {

class NetworkPump {
public:
    static constexpr long DefaultBudget = 20'000'000;

    explicit NetworkPump(engine::Runtime& runtime, double dt = 0.02) : runtime_(runtime), dt_(dt) {}

    // Steps zero-length frames until the condition holds (checked before each frame).
    bool Until(const std::function<bool()>& condition, long budget = DefaultBudget);
    // Steps frames of dt until `seconds` of frame time have passed; stops early once `stop` holds.
    void Advance(double seconds, const std::function<bool()>& stop = {});
    // One frame of dt (runs one fixed step when dt is the fixed step).
    void Step();
    // One frame of the given length.
    void Step(double dt);

    double dt() const { return dt_; }

private:
    engine::Runtime& runtime_;
    double dt_;
};

}  // namespace yut::testing
