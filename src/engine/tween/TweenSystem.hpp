#pragma once
// The runtime's tween service: owns the tween pool and steps it once per frame in the Frame phase
// (after Update and the timers, before animation and LateUpdate), by the frame's deltaTime.
//
//   TweenSystem& tweens = TweenSystem::Current();    // runtime.services().Get<TweenSystem>()
//   tweens.pool().defaultEase = Ease::OutQuad;
//
// Made with no runtime it is not stepped by itself; call Advance.
#include <memory>

#include "engine/core/HookHandle.hpp"
#include "engine/tween/TweenPool.hpp"

namespace engine {

class Runtime;

class TweenSystem {
public:
    explicit TweenSystem(Runtime* runtime);
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The running runtime's tween service.
    static TweenSystem& Current();

    TweenPool& pool() { return *pool_; }
    const std::shared_ptr<TweenPool>& sharedPool() const { return pool_; }
    void Advance(double dt) { pool_->Advance(dt); }

private:
    std::shared_ptr<TweenPool> pool_;
    HookHandle driver_;
};

}  // namespace engine
