#pragma once
// The real clock the application feeds Runtime::Step with (tests step exact dt instead).
#include <chrono>

namespace engine {

class RealClock {
public:
    // Seconds since the previous call (0 on the first), capped so that a stall does not turn into
    // one huge frame.
    double Tick(double maxStep = 0.25) {
        auto now = std::chrono::steady_clock::now();
        double dt = started_ ? std::chrono::duration<double>(now - last_).count() : 0.0;
        started_ = true;
        last_ = now;
        return dt > maxStep ? maxStep : dt;
    }

private:
    bool started_ = false;
    std::chrono::steady_clock::time_point last_;
};

}  // namespace engine
