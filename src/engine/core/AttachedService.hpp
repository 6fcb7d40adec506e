#pragma once
// A scene component that other layers find by an interface it implements, through the runtime's
// services (a typed lookup) instead of a scan of the scene: it is the runtime's service of that
// interface from its Awake until it is destroyed (a later one replaces it).
//
//   void DataManager::Awake() { engine::AttachWhileAlive<IWidgetArt>(*this, *this); }
//   if (auto* art = engine::FindService<IWidgetArt>()) ...      // in the screens
#include "engine/core/Component.hpp"
#include "engine/core/Runtime.hpp"

namespace engine {

template <class I>
void AttachWhileAlive(I& service, Component& owner) {
    Services& services = owner.runtime().services();
    services.Attach<I>(service);
    owner.AddDisposer([&services, &service] {
        if (services.Find<I>() == &service) services.Remove<I>();
    });
}

}  // namespace engine
