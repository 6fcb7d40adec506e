#pragma once
// One shared, lazily created instance per type and per module, for plain objects the module makes
// itself (the observer hubs). The instance is a service of the runtime current on the calling
// thread (see engine::Service): each runtime has its own, made on first use under the runtime's
// service lock, so threads of one module asking at once get the same instance, and it goes with
// its runtime. Asking outside a runtime throws std::logic_error naming the type.
//
//   class Hub : public Kestrane::Common::Singleton<Hub> { ... };
//   Hub& hub = Hub::Instance();
//
// T is made with `T(engine::Runtime&)` when it takes its owner, otherwise with `T()`.
#include "engine/core/ServiceLookup.hpp"

namespace Kestrane::Common {

template <class T>
class Singleton {
public:
    static T& Instance() { return engine::Service<T>(); }

protected:
    Singleton() = default;
};

}  // namespace Kestrane::Common
