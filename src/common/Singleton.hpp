#pragma once
// One shared, lazily created instance per type, for plain objects the module makes itself (the
// observer hubs). Creation happens under the type's own lock, so threads asking at once get the
// same instance; it lives until the process ends.
//
//   class Hub : public Kestrane::Common::Singleton<Hub> { ... };
//   Hub& hub = Hub::Instance();
#include <mutex>

namespace Kestrane::Common {

template <class T>
class Singleton {
public:
    static T& Instance() {
        std::lock_guard lock(Lock());
        if (!instance_) instance_ = new T();  // never deleted: users may outlive static teardown
        return *instance_;
    }

protected:
    Singleton() = default;

private:
    static std::mutex& Lock() {
        static std::mutex lock;
        return lock;
    }
    static inline T* instance_ = nullptr;
};

}  // namespace Kestrane::Common
