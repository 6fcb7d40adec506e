#pragma once
// A scene-object service reached through T::Instance(): the active component of type T among the
// loaded scene objects, remembered until that object is destroyed. Instance never creates one; it
// warns when there is none and errs when there is more than one.
//
//   class SocketManager : public Kestrane::Common::SingletonComponent<SocketManager> { ... };
//   if (auto* socket = SocketManager::Instance()) socket->Request(...);
//
// Main thread only. A derived class that overrides OnDestroy calls
// SingletonComponent<T>::OnDestroy() first.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"

namespace Kestrane::Common {

namespace Detail {
// The class name without namespaces ("SocketManager").
inline std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}
}  // namespace Detail

template <class T>
class SingletonComponent : public engine::Component {
public:
    static T* Instance() {
        std::lock_guard lock(_lock);
        if (!instance.get()) {
            const auto found = engine::FindObjectsOfType<T>();
            instance = engine::Ref<T>(found.empty() ? nullptr : found.front());
            if (found.size() > 1) {
                engine::Log::Error(
                    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the "
                    "scene might fix it.");
            } else if (found.empty()) {
                engine::Log::Warning("[Singleton] " + Detail::ShortTypeName(typeid(T)) + " is null");
            }
        }
        return instance.get();
    }

    void OnDestroy() override {
        std::lock_guard lock(_lock);
        if (instance.get() == static_cast<T*>(this)) instance = engine::Ref<T>();
    }

private:
    static inline engine::Ref<T> instance;
    static inline std::recursive_mutex _lock;
};

}  // namespace Kestrane::Common
