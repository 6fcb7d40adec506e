#include "server/bots/ThinkingPool.hpp"

#include <sys/resource.h>
#include <unistd.h>

namespace yut::server {

namespace {

// Nice value of the thinking threads: below the game's threads, which keep the default.
constexpr int THINKING_NICENESS = 10;

}  // namespace

ThinkingPool::ThinkingPool(int threads) {
    for (int i = 0; i < (threads < 1 ? 1 : threads); ++i) threads_.emplace_back([this] { Run(); });
}

void ThinkingPool::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

bool ThinkingPool::Stopping() const {
    std::lock_guard lock(mutex_);
    return stopping_;
}

void ThinkingPool::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ && threads_.empty()) return;
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (auto& thread : threads_)
        if (thread.joinable()) thread.join();
    threads_.clear();
}

void ThinkingPool::Run() {
    // On Linux a nice value belongs to the thread; failing to lower it only costs the preference.
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), THINKING_NICENESS);
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

}  // namespace yut::server
