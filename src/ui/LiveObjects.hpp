#pragma once
// Finding the live scene component that implements an interface. The screens reach the game's
// status manager, its data tables and the host bridge through interfaces they implement, so this
// layer does not depend on the game code above it.
//
//   if (auto* bridge = yut::FindLive<Kestrane::Network::IHostBridge>()) bridge->OnGameEnd();
#include "engine/core/Component.hpp"
#include "engine/core/Runtime.hpp"

namespace yut {

// The first active component (in creation order) that implements I, or nullptr.
template <class I>
I* FindLive() {
    for (engine::Component* component : engine::FindObjectsOfType<engine::Component>()) {
        if (auto* found = dynamic_cast<I*>(component)) return found;
    }
    return nullptr;
}

}  // namespace yut
