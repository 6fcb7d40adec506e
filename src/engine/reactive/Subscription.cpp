/*
 * Moves the dispose callback to the component, leaving this handle empty; an empty handle
 * registers nothing.
 */
#include "engine/reactive/Subscription.hpp"

#include "engine/core/Component.hpp"

namespace engine {

void Subscription::AddTo(Component& owner) {
    if (auto dispose = std::exchange(dispose_, nullptr)) owner.AddDisposer(std::move(dispose));
}

}  // namespace engine
