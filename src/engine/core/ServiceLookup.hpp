#pragma once
// Finding a service of the runtime current on this thread (see Runtime::Current and Services),
// without the weight of Runtime.hpp.
//
//   auto& tweens = engine::Service<TweenSystem>();          // made on first use; throws outside a runtime
//   if (auto* cache = engine::FindService<ResourceCache>())  // nullptr when not made or outside one
#include <string>

#include "engine/core/Services.hpp"
#include "engine/core/TypeName.hpp"

namespace engine {

// The current runtime's services, or nullptr when no runtime is current on this thread.
Services* CurrentServicesOrNull();
// The current runtime's services; outside a runtime it throws std::logic_error.
Services& CurrentServices();
[[noreturn]] void ThrowOutsideRuntime(const std::string& what);

// The current runtime's service of type T (see Services::Get). Outside a runtime there is no
// service: it throws std::logic_error naming T.
template <class T>
T& Service() {
    Services* services = CurrentServicesOrNull();
    if (!services) ThrowOutsideRuntime(TypeName<T>());
    return services->Get<T>();
}

// The current runtime's service of type T if it was made; nullptr otherwise or outside a runtime.
template <class T>
T* FindService() {
    Services* services = CurrentServicesOrNull();
    return services ? services->Find<T>() : nullptr;
}

}  // namespace engine
