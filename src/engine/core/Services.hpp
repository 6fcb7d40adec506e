#pragma once
// A registry of services keyed by type: the runtime owns one (audio output, HTTP client,
// localization, settings, host activity, renderer ...) and every scene owns one for its per-scene
// state (its physics world). A service is made on first use and destroyed with its owner, in the
// reverse order of creation, so a service made while another one was being made goes first.
//
//   auto& client = runtime.services().Get<HttpClient>();       // made on first use
//   runtime.services().Install<AudioOutput>(std::make_shared<RecordingAudioOutput>());
//   runtime.services().Attach<HostActivity>(activity);         // not owned: the host keeps it
//   if (auto* world = scene.services().Find<PhysicsWorld>()) ...
//
// Get<T> makes the service with `T::CreateDefault()` when T declares one (an interface choosing
// its default implementation), otherwise with `new T()`.
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class Services {
public:
    Services() = default;
    ~Services() { Clear(); }
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    template <class T>
    T* Find() const {
        const Entry* entry = Lookup(typeid(T));
        return entry ? static_cast<T*>(entry->service.get()) : nullptr;
    }

    template <class T>
    T& Get() {
        if (T* found = Find<T>()) return *found;
        return Install<T>(MakeDefault<T>());
    }

    // The service as a shared pointer, for callers that keep it beyond a frame.
    template <class T>
    std::shared_ptr<T> Shared() {
        Get<T>();
        return std::static_pointer_cast<T>(Lookup(typeid(T))->service);
    }

    // Replaces any service of this type (the old one is destroyed now); nullptr removes it.
    template <class T>
    T& Install(std::shared_ptr<T> service) {
        Remove<T>();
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
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->type == typeid(T)) {
                auto doomed = std::move(it->service);
                entries_.erase(it);
                return;  // `doomed` goes here, after the registry no longer lists it
            }
        }
    }

    // Destroys every service, newest first.
    void Clear() {
        while (!entries_.empty()) {
            auto doomed = std::move(entries_.back().service);
            entries_.pop_back();
        }
    }

private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<void> service;
    };

    template <class T>
    static std::shared_ptr<T> MakeDefault() {
        if constexpr (requires { T::CreateDefault(); }) {
            return std::shared_ptr<T>(T::CreateDefault());
        } else {
            return std::make_shared<T>();
        }
    }

    const Entry* Lookup(std::type_index type) const {
        for (const Entry& e : entries_) {
            if (e.type == type) return &e;
        }
        return nullptr;
    }

    std::vector<Entry> entries_;
};

}  // namespace engine
