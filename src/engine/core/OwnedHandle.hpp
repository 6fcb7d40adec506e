#pragma once
// The one way to stop being called: an owned registration (an observer with a hub, a frame hook,
// an event handler, a reactive subscription, a routine, a tween). While the handle lives the
// registration stands; Dispose() or dropping the handle ends it. AddTo gives it a component's life.
//
//   hook_ = runtime.AddHook(FramePhase::Frame, [this] { Advance(); });   // ends with the member
//   Observe(hub, code, this).AddTo(*this);                                // ends with the component
//   runtime().sceneLoaded.Subscribe([this](int) { Rebuild(); }).AddTo(*this);
//
// A handle may outlive what it registered with: disposing it then changes nothing. A registry that
// can end a registration from its own side (a runtime that is gone) hands the handle a life token,
// and the handle stops owning once that token has expired.
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;

class [[nodiscard]] OwnedHandle {
public:
    OwnedHandle() = default;
    explicit OwnedHandle(std::function<void()> dispose) : dispose_(std::move(dispose)) {}
    OwnedHandle(std::function<void()> dispose, std::weak_ptr<const void> life)
        : dispose_(std::move(dispose)), life_(std::move(life)), tracksLife_(true) {}
    OwnedHandle(OwnedHandle&& other) noexcept { Take(other); }
    OwnedHandle& operator=(OwnedHandle&& other) noexcept {
        if (this != &other) {
            Dispose();
            Take(other);
        }
        return *this;
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    ~OwnedHandle() { Dispose(); }

    // Ends the registration (if it still stands); later calls do nothing.
    void Dispose() {
        life_.reset();
        tracksLife_ = false;
        if (auto dispose = std::exchange(dispose_, nullptr)) dispose();
    }
    void Reset() { Dispose(); }

    // False for a handle that owns no registration: disposed, moved from, handed to a component,
    // refused by its registry, or outlived by it.
    bool Owns() const { return dispose_ && (!tracksLife_ || !life_.expired()); }
    explicit operator bool() const { return Owns(); }
    bool IsDisposed() const { return !Owns(); }

    // Gives the registration the owner's life: it ends when the owner is destroyed (at once, if
    // the owner is destroyed already). The handle owns nothing afterwards.
    void AddTo(Component& owner);

    // One handle that ends both.
    static OwnedHandle Combine(OwnedHandle a, OwnedHandle b);

private:
    void Take(OwnedHandle& other) {
        dispose_ = std::exchange(other.dispose_, nullptr);
        life_ = std::move(other.life_);
        tracksLife_ = std::exchange(other.tracksLife_, false);
    }

    std::function<void()> dispose_;
    std::weak_ptr<const void> life_;
    bool tracksLife_ = false;
};

}  // namespace engine
