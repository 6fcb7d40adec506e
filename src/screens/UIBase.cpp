#include "screens/UIBase.hpp"

#include <utility>

#include "engine/log/Log.hpp"

namespace Kestrane::Common {

void UIBase::RenderSafety(std::function<void()> action) {
    std::lock_guard lock(queueLock_);
    threadQueue.push_back(std::move(action));
}

// Each action runs outside the lock, so it may queue more; those run in this drain too.
void UIBase::FixedUpdate() {
    for (;;) {
        std::function<void()> action;
        {
            std::lock_guard lock(queueLock_);
            if (threadQueue.empty()) return;
            action = std::move(threadQueue.front());
            threadQueue.pop_front();
        }
        engine::Log::Info("====Call SafeRender");
        if (action) action();
    }
}

}  // namespace Kestrane::Common
