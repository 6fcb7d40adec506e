#pragma once
// One shared instance per type T, created on first use under T's lock and kept until the process
// ends. T needs a public constructor without arguments.
//
//   auto& hub = Kestrane::Common::Singleton<Hub>::Instance();
#include <memory>
#include <mutex>

namespace Kestrane::Common {

template <class T>
class Singleton {
public:
    static T& Instance() {
        std::lock_guard lock(_lock);
        if (!_instance) _instance = new T();
        return *_instance;
    }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    // Never deleted: the instance lives until the process ends, past any static destructor.
    static inline T* _instance = nullptr;
    static inline std::mutex _lock;
};

}  // namespace Kestrane::Common
