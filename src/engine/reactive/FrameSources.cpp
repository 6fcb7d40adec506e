#include "engine/reactive/FrameSources.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/log/Log.hpp"

namespace engine::detail {

Subscription EveryFrame(std::function<void()> tick) {
    Runtime* runtime = Runtime::Current();
    if (!runtime) {
        Log::Error("A frame-clock stream was subscribed with no Runtime running");
        return Subscription();
    }
    const HookId id = runtime->AddHook(FramePhase::Frame, std::move(tick));
    // Hook ids are unique across runtimes, so a later runtime never loses someone else's hook.
    return Subscription([id] {
        if (Runtime* r = Runtime::Current()) r->RemoveHook(id);
    });
}

double FrameTime() { return Time::time(); }
long FrameCount() { return Time::frameCount(); }

}  // namespace engine::detail
