#pragma once
// An owned registration with an observer hub. While the handle lives the observer receives the
// messages of its code; when the handle is dropped or disposed, the registration ends. AddTo hands
// the handle to a component, so the registration ends when that component is destroyed:
//
//   void PieceView::Start() {
//       Observe(DataNotificationManager<EventStateData>::GetInstance(),
//               QuillmoorResponseCode::RESPONSE_CODE_GAME_EVENT_STATE, this).AddTo(*this);
//   }
//
// A handle outlives what it registered without harm: after a scene unload dropped every
// registration, disposing it changes nothing, also when the observer has registered again since.
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Component.hpp"

namespace Kestrane::Network {

class [[nodiscard]] ObserverHandle {
public:
    ObserverHandle() = default;
    explicit ObserverHandle(std::function<void()> remove) : remove_(std::move(remove)) {}
    ObserverHandle(ObserverHandle&& other) noexcept : remove_(std::exchange(other.remove_, nullptr)) {}
    ObserverHandle& operator=(ObserverHandle&& other) noexcept {
        if (this != &other) {
            Dispose();
            remove_ = std::exchange(other.remove_, nullptr);
        }
        return *this;
    }
    ObserverHandle(const ObserverHandle&) = delete;
    ObserverHandle& operator=(const ObserverHandle&) = delete;
    ~ObserverHandle() { Dispose(); }

    // Ends the registration (if it still exists); later calls do nothing.
    void Dispose() {
        if (auto remove = std::exchange(remove_, nullptr)) remove();
    }

    // False for a handle that owns no registration (disposed, moved from, or returned for an
    // observer that was registered for the code already).
    bool Owns() const { return static_cast<bool>(remove_); }

    // Gives the registration the owner's life: it ends when the owner is destroyed (at once, if
    // the owner is destroyed already).
    void AddTo(engine::Component& owner) && {
        if (!remove_) return;
        auto held = std::make_shared<ObserverHandle>(std::move(*this));
        owner.AddDisposer([held] { held->Dispose(); });
    }

private:
    std::function<void()> remove_;
};

}  // namespace Kestrane::Network
