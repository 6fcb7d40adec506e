/*
 * Steps a shared tween pool by the runtime's frame time through a hook, which the destructor drops
 * before the pool reference goes.
 */
#include "engine/tween/TweenSystem.hpp"

#include "engine/core/Runtime.hpp"

namespace engine {

TweenSystem::TweenSystem(Runtime* runtime) : pool_(std::make_shared<TweenPool>()) {
    if (!runtime) return;
    driver_ = runtime->AddHook(
        FramePhase::Frame, [this, runtime] { pool_->Advance(runtime->deltaTime()); }, HookPriority::Tweens);
}

TweenSystem::~TweenSystem() { driver_.Reset(); }

TweenSystem& TweenSystem::Current() { return Service<TweenSystem>(); }

}  // namespace engine
