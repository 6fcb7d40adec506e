#pragma once
// One shared instance of a plain type, created on first use from any thread and kept until the
// process ends (the observer hubs use it).
//
//   auto& hub = Singleton<Hub>::Instance();
#include <mutex>

namespace Kestrane::Common {

template <class T>
class Singleton {
public:
    static T& Instance() {
        // A function-local static is created once, under the language's own lock.
        static T instance;
        return instance;
    }

protected:
    Singleton() = default;
};

}  // namespace Kestrane::Common
