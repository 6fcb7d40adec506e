/*
 * Holds callbacks in a mutex-guarded queue that RunAll drains in the order they were added.
 */
#include "engine/core/MainThreadQueue.hpp"

namespace engine {

void MainThreadQueue::Enqueue(std::function<void()> action) {
    // Calling an empty std::function in RunAll would throw.
    if (!action) return;
    std::lock_guard lock(mutex_);
    actions_.push_back(std::move(action));
}

int MainThreadQueue::RunAll() {
    int ran = 0;
    for (;;) {
        std::function<void()> action;
        {
            std::lock_guard lock(mutex_);
            if (actions_.empty()) return ran;
            action = std::move(actions_.front());
            actions_.pop_front();
        }
        action();
        ++ran;
    }
}

bool MainThreadQueue::Empty() const {
    std::lock_guard lock(mutex_);
    return actions_.empty();
}

// Drops waiting actions without running them; one that RunAll has already taken out still runs.
void MainThreadQueue::Clear() {
    std::lock_guard lock(mutex_);
    actions_.clear();
}

}  // namespace engine
