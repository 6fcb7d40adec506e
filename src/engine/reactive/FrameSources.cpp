/*
 * Hooks per-frame callbacks into the current runtime and reads the frame time and count that timed
 * streams compare or emit.
 */
#include "engine/reactive/FrameSources.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/log/Log.hpp"

namespace engine::detail {

Subscription EveryFrame(std::function<void()> tick) {
    Runtime* runtime = Runtime::Current();
    if (!runtime) {
        Log::Error("A frame-clock stream was subscribed with no Runtime running");
        // The tick is discarded, so a Timer or Delay subscribed now never emits or completes, even
        // if a runtime starts later.
        return Subscription();
    }
    return runtime->AddHook(FramePhase::Frame, std::move(tick), HookPriority::Timers);
}

double FrameTime() { return Time::time(); }
long FrameCount() { return Time::frameCount(); }

}  // namespace engine::detail
