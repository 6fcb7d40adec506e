#pragma once
// A token bucket: up to `burst` requests at once, refilled at `perSecond` (by default `burst`) per
// second. The clock is passed in, so tests step it.
#include <algorithm>
#include <chrono>

namespace yut::server {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double burst, Clock::time_point now) : RateLimiter(burst, burst, now) {}
    RateLimiter(double burst, double perSecond, Clock::time_point now)
        : burst_(burst), perSecond_(perSecond), tokens_(burst), last_(now) {}

    // True when a request arriving at `now` is within the limit (and spends one token).
    bool Allow(Clock::time_point now) {
        const double elapsed = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        if (elapsed > 0) tokens_ = std::min(burst_, tokens_ + elapsed * perSecond_);
        if (tokens_ < 1.0) return false;
        tokens_ -= 1.0;
        return true;
    }

    double Burst() const { return burst_; }

private:
    double burst_;
    double perSecond_;
    double tokens_;
    Clock::time_point last_;
};

}  // namespace yut::server
