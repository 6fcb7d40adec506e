#pragma once
// A service that lives as a scene object and is reached through T::Instance(): the active object
// of type T in the loaded scenes, looked up once and remembered until that object is destroyed.
// Instance never creates an object; with none it warns "[Singleton] T is null" and returns nullptr.
//
//   class SoundManager : public SingletonComponent<SoundManager> { ... };
//   if (auto* sound = SoundManager::Instance()) sound->Play(clip);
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

template <class T>
class SingletonComponent : public engine::Component {
public:
    static T* Instance() {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        if (state.instance.get() == nullptr) {
            const auto found = engine::FindObjectsOfType<T>();
            state.instance = found.empty() ? engine::Ref<T>() : engine::Ref<T>(found.front());
            if (found.size() > 1) {
                engine::Log::Error("[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the scene might fix it.");
            } else if (found.empty()) {
                engine::Log::Warning("[Singleton] " + ClassName() + " is null");
            }
        }
        return state.instance.get();
    }

protected:
    void OnDestroy() override {
        auto& state = State();
        std::lock_guard lock(state.mutex);
        if (state.instance.get() == static_cast<T*>(this)) state.instance = engine::Ref<T>();
    }

private:
    struct Shared {
        std::mutex mutex;
        engine::Ref<T> instance;
    };
    static Shared& State() {
        static Shared shared;
        return shared;
    }
    // T's class name without its namespaces.
    static std::string ClassName() {
        int status = 0;
        std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), &std::free);
        std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
        if (const auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
        return name;
    }
};

}  // namespace Kestrane::Common
