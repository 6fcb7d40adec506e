#pragma once
// Ownership of a frame hook, an OwnedHandle: the hook runs until its handle is disposed or dropped.
// Safe to drop at any time, during the hook's own phase too, and after the runtime is gone (the
// handle then owns nothing).
//
//   hook_ = runtime.AddHook(FramePhase::Frame, [this] { Advance(); }, HookPriority::Tweens);
//   ...
//   hook_.Dispose();   // or let the owner's destructor do it
#include <memory>

#include "engine/core/OwnedHandle.hpp"

namespace engine {

struct HookState {
    bool removed = false;
};

using HookHandle = OwnedHandle;

// The handle of a hook whose registry keeps `state` while the hook is listed: disposing the handle
// marks the hook removed, and the handle owns nothing once the registry has let the state go.
inline HookHandle HookHandleOf(const std::shared_ptr<HookState>& state) {
    std::weak_ptr<HookState> weak = state;
    return HookHandle(
        [weak] {
            if (auto alive = weak.lock()) alive->removed = true;
        },
        weak);
}

}  // namespace engine
