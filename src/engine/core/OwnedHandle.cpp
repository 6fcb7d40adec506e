/*
 * Passes a registration's dispose action to a component or a joint handle.
 */
#include "engine/core/OwnedHandle.hpp"

#include "engine/core/Component.hpp"

namespace engine {

void OwnedHandle::AddTo(Component& owner) {
    life_.reset();
    tracksLife_ = false;
    // Emptied first, so this handle's destructor cannot end the registration.
    if (auto dispose = std::exchange(dispose_, nullptr)) owner.AddDisposer(std::move(dispose));
}

OwnedHandle OwnedHandle::Combine(OwnedHandle a, OwnedHandle b) {
    // std::function needs a copyable callable, and handles only move.
    auto first = std::make_shared<OwnedHandle>(std::move(a));
    auto second = std::make_shared<OwnedHandle>(std::move(b));
    return OwnedHandle([first, second] {
        first->Dispose();
        second->Dispose();
    });
}

}  // namespace engine
