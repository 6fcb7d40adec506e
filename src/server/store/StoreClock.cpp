#include "server/store/StoreClock.hpp"

namespace yut::server {

StoreClock::TimePoint SteppedStoreClock::Now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void SteppedStoreClock::WaitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                                  TimePoint deadline) {
    // The caller has checked the time under `lock`; a step after that check notifies under the
    // same lock (through the wake callback), so it cannot be missed.
    if (Now() < deadline) wake.wait(lock);
}

void SteppedStoreClock::OnStep(std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    wakes_.push_back(std::move(wake));
}

void SteppedStoreClock::Step(std::chrono::milliseconds by) {
    std::vector<std::function<void()>> wakes;
    {
        std::lock_guard lock(mutex_);
        now_ += by;
        wakes = wakes_;
    }
    for (auto& wake : wakes) wake();
}

}  // namespace yut::server
