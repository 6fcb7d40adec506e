#pragma once
// One shared instance per type and per module for services that live as scene objects (made by
// the scene, never by this code): `Instance()` finds the active object of type T in the loaded
// scenes of the runtime current on this thread and remembers it, in that runtime, until that
// object is destroyed.
//
//   class SoundManager : public Kestrane::Common::SingletonComponent<SoundManager> { ... };
//   if (auto* sound = SoundManager::Instance()) sound->Play(clip);
//
// None found (or no runtime current): a warning, and nullptr (every call looks again). More than
// one: an error, and the first. A derived class that overrides OnDestroy calls
// SingletonComponent<T>::OnDestroy() first.
#include <mutex>
#include <string>

#include "engine/core/Ref.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/TypeName.hpp"
#include "engine/log/Log.hpp"

namespace Kestrane::Common {

template <class T>
class SingletonComponent : public engine::Component {
public:
    static T* Instance() {
        engine::Runtime* runtime = engine::Runtime::Current();
        if (!runtime) {
            engine::Log::Warning("[Singleton] " + engine::TypeName<T>() + " is null: no runtime is current");
            return nullptr;
        }
        Remembered& slot = runtime->services().Get<Remembered>();
        std::lock_guard lock(slot.lock);
        if (!slot.instance) {
            const auto found = runtime->FindObjectsOfType<T>();
            slot.instance = found.empty() ? nullptr : found.front();
            if (found.size() > 1) {
                engine::Log::Error(
                    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                    "Reopening the scene might fix it.");
            } else if (found.empty()) {
                engine::Log::Warning("[Singleton] " + engine::TypeName<T>() + " is null");
            }
        }
        return slot.instance.get();
    }

protected:
    void OnDestroy() override {
        if (auto* slot = runtime().services().template Find<Remembered>()) {
            std::lock_guard lock(slot->lock);
            slot->instance = nullptr;
        }
    }

private:
    // The instance a runtime remembers for T.
    struct Remembered {
        std::mutex lock;
        engine::Ref<T> instance;
    };
};

}  // namespace Kestrane::Common
