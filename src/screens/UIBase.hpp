#pragma once
// A base for screens that get work from other threads: RenderSafety queues an action from any
// thread and returns at once; the action runs on the main thread at the next fixed step, in queue
// order, together with everything queued before or during that step's drain.
//
//   class LobbyScreen : public Kestrane::Common::UIBase { ... };
//   screen->RenderSafety([screen] { screen->ShowChannels(); });    // from a network thread
#include <deque>
#include <functional>
#include <mutex>

#include "engine/core/Component.hpp"

namespace Kestrane::Common {

class UIBase : public engine::Component {
public:
    void RenderSafety(std::function<void()> action);

protected:
    void FixedUpdate() override;

private:
    std::mutex queueLock_;
    std::deque<std::function<void()>> threadQueue;
};

}  // namespace Kestrane::Common
