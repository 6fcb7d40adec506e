#pragma once
// One shared instance per type for services that live as scene objects (made by the scene, never
// by this code): `Instance()` finds the active object of type T in the loaded scenes and remembers
// it until that object is destroyed.
//
//   class SoundManager : public Kestrane::Common::SingletonComponent<SoundManager> { ... };
//   if (auto* sound = SoundManager::Instance()) sound->Play(clip);
//
// None found: a warning, and nullptr (every call looks again). More than one: an error, and the
// first. A derived class that overrides OnDestroy calls SingletonComponent<T>::OnDestroy() first.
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
        std::lock_guard lock(Lock());
        engine::Ref<T>& remembered = Remembered();
        if (!remembered) {
            const auto found = engine::FindObjectsOfType<T>();
            remembered = found.empty() ? nullptr : found.front();
            if (found.size() > 1) {
                engine::Log::Error(
                    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                    "Reopening the scene might fix it.");
            } else if (found.empty()) {
                engine::Log::Warning("[Singleton] " + engine::TypeName<T>() + " is null");
            }
        }
        return remembered.get();
    }

protected:
    void OnDestroy() override {
        std::lock_guard lock(Lock());
        Remembered() = nullptr;
    }

private:
    static std::mutex& Lock() {
        static std::mutex lock;
        return lock;
    }
    static engine::Ref<T>& Remembered() {
        static engine::Ref<T> remembered;
        return remembered;
    }
};

}  // namespace Kestrane::Common
