#pragma once
// Ownership of a frame hook: the hook runs until its handle is reset or destroyed. Safe to drop
// at any time, during the hook's own phase too, and after the runtime is gone.
//
//   hook_ = runtime.AddHook(FramePhase::Frame, [this] { Advance(); }, HookPriority::Tweens);
//   ...
//   hook_.Reset();   // or let the owner's destructor do it
#include <memory>
#include <utility>

namespace engine {

struct HookState {
    bool removed = false;
};

class HookHandle {
public:
    HookHandle() = default;
    explicit HookHandle(std::weak_ptr<HookState> state) : state_(std::move(state)) {}
    HookHandle(HookHandle&& other) noexcept = default;
    HookHandle& operator=(HookHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    HookHandle(const HookHandle&) = delete;
    HookHandle& operator=(const HookHandle&) = delete;
    ~HookHandle() { Reset(); }

    void Reset() {
        if (auto state = state_.lock()) state->removed = true;
        state_.reset();
    }
    // True while the hook is registered with a live runtime.
    explicit operator bool() const {
        auto state = state_.lock();
        return state && !state->removed;
    }

private:
    std::weak_ptr<HookState> state_;
};

}  // namespace engine
