#pragma once
// A registry of services keyed by type, the context of its owner: the runtime owns one (audio
// output, HTTP client, localization, settings, host activity, renderer, the observer hubs and the
// singletons of the module ...) and every scene owns one for its per-scene state (its physics
// world). A service is made on first use, handed its owning runtime when it asks for one, and
// destroyed with its owner, in the reverse order of creation, so a service made while another one
// was being made goes first.
//
//   auto& client = runtime.services().Get<HttpClient>();       // made on first use
//   runtime.services().Install<AudioOutput>(std::make_shared<RecordingAudioOutput>());
//   runtime.services().Attach<HostActivity>(activity);         // not owned: the host keeps it
//   if (auto* world = scene.services().Find<PhysicsWorld>()) ...
//
// Get<T> makes the service with `T::CreateDefault(runtime)` or `T::CreateDefault()` when T declares
// one (an interface choosing its default implementation), otherwise with `new T(runtime)` when T
// takes its owner (a Runtime& or Runtime*), otherwise with `new T()`.
//
// Any thread may look services up (the network thread reaches its module's hubs this way); making,
// installing and removing are guarded by one lock, and a service is never destroyed under it.
#include <memory>
#include <mutex>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/TypeName.hpp"

namespace engine {

class Runtime;

class Services {
public:
    explicit Services(Runtime* owner = nullptr) : owner_(owner) {}
    ~Services() { Clear(); }
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    Runtime* owner() const { return owner_; }

    template <class T>
    T* Find() const {
        std::lock_guard lock(mutex_);
        const Entry* entry = Lookup(typeid(T));
        return entry ? static_cast<T*>(entry->service.get()) : nullptr;
    }

    template <class T>
    T& Get() {
        std::lock_guard lock(mutex_);
        if (const Entry* entry = Lookup(typeid(T))) return *static_cast<T*>(entry->service.get());
        // Made under the lock (it is recursive: the constructor may ask for other services), so
        // two threads asking at once get the same service.
        auto made = MakeDefault<T>();
        T& installed = *made;
        entries_.push_back({typeid(T), std::static_pointer_cast<void>(std::move(made))});
        return installed;
    }

    // The service as a shared pointer, for callers that keep it beyond a frame.
    template <class T>
    std::shared_ptr<T> Shared() {
        std::lock_guard lock(mutex_);
        Get<T>();
        return std::static_pointer_cast<T>(Lookup(typeid(T))->service);
    }

    // Replaces any service of this type (the old one is destroyed now); nullptr removes it.
    template <class T>
    T& Install(std::shared_ptr<T> service) {
        std::shared_ptr<void> doomed;
        std::lock_guard lock(mutex_);
        doomed = Take(typeid(T));
        T& installed = *service;
        entries_.push_back({typeid(T), std::static_pointer_cast<void>(std::move(service))});
        return installed;
    }
    template <class T>
    T& Install(std::unique_ptr<T> service) {
        return Install<T>(std::shared_ptr<T>(std::move(service)));
    }

    // Registers an object the caller keeps alive for as long as this registry may hand it out.
    template <class T>
    void Attach(T& external) {
        Install<T>(std::shared_ptr<T>(&external, [](T*) {}));
    }

    template <class T>
    void Remove() {
        std::shared_ptr<void> doomed;
        std::lock_guard lock(mutex_);
        doomed = Take(typeid(T));
    }

    // Destroys every service, newest first.
    void Clear() {
        for (;;) {
            std::shared_ptr<void> doomed;
            {
                std::lock_guard lock(mutex_);
                if (entries_.empty()) return;
                doomed = std::move(entries_.back().service);
                entries_.pop_back();
            }
        }
    }

private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<void> service;
    };

    // A constructor taking the owner; an aggregate never counts (its first field would take it).
    template <class T, class O>
    static constexpr bool TakesOwner = !std::is_aggregate_v<T> && std::is_constructible_v<T, O>;

    template <class T>
    std::shared_ptr<T> MakeDefault() {
        if constexpr (requires(Runtime & r) { T::CreateDefault(r); }) {
            return std::shared_ptr<T>(T::CreateDefault(Owner<T>()));
        } else if constexpr (requires { T::CreateDefault(); }) {
            return std::shared_ptr<T>(T::CreateDefault());
        } else if constexpr (TakesOwner<T, Runtime&>) {
            return std::make_shared<T>(Owner<T>());
        } else if constexpr (TakesOwner<T, Runtime*>) {
            return std::make_shared<T>(&Owner<T>());
        } else {
            return std::make_shared<T>();
        }
    }

    template <class T>
    Runtime& Owner() const {
        if (!owner_) throw std::logic_error(TypeName<T>() + " needs a runtime, and this registry has none");
        return *owner_;
    }

    const Entry* Lookup(std::type_index type) const {
        for (const Entry& e : entries_) {
            if (e.type == type) return &e;
        }
        return nullptr;
    }

    // Unlists the service of this type; the caller destroys it after the lock is released.
    std::shared_ptr<void> Take(std::type_index type) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->type == type) {
                auto doomed = std::move(it->service);
                entries_.erase(it);
                return doomed;
            }
        }
        return nullptr;
    }

    Runtime* owner_;
    mutable std::recursive_mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace engine
