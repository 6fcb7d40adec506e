#pragma once
// The time the players' store retries kept results by. The steady clock passes by itself; a
// stepped clock (tests) moves only when told, and wakes the store when it does.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace yut::server {

class StoreClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    virtual ~StoreClock() = default;
    virtual TimePoint Now() const = 0;
    // Blocks on `wake` (with `lock` held around it) until notified, or until the clock reaches
    // `deadline`; may return early. The caller checks its conditions again.
    virtual void WaitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock, TimePoint deadline) = 0;
    // `wake` is called whenever the clock moves other than by passing: it must notify the waiter.
    virtual void OnStep(std::function<void()> wake) { (void)wake; }
};

class SteadyStoreClock : public StoreClock {
public:
    TimePoint Now() const override { return std::chrono::steady_clock::now(); }
    void WaitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock, TimePoint deadline) override {
        wake.wait_until(lock, deadline);
    }
};

class SteppedStoreClock : public StoreClock {
public:
    TimePoint Now() const override;
    void WaitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock, TimePoint deadline) override;
    void OnStep(std::function<void()> wake) override;
    void Step(std::chrono::milliseconds by);

private:
    mutable std::mutex mutex_;
    TimePoint now_{};
    std::vector<std::function<void()>> wakes_;
};

}  // namespace yut::server
