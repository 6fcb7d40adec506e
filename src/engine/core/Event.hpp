#pragma once
// A multicast event: handlers run in the order they were added.
//
//   Event<int> sceneLoaded;
//   auto id = sceneLoaded.Add([](int index) { ... });
//   sceneLoaded.Add(this, &Hub::OnSceneLoaded);      // removable by the same pair
//   sceneLoaded.Remove(this, &Hub::OnSceneLoaded);
//   sceneLoaded.Invoke(2);
//   sceneLoaded.Subscribe([this](int) { Rebuild(); }).AddTo(*this);   // an owned handle
//
// Invoke walks a copy of the handler list, so handlers may add or remove handlers; a handler
// added during Invoke runs from the next Invoke, one removed during it is not called. A member
// handler whose object is a component or scene object that has been destroyed is skipped.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/OwnedHandle.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id Add(Handler handler) {
        Purge();
        auto entry = std::make_shared<Entry>();
        entry->id = ++lastId_;
        entry->handler = std::move(handler);
        entries_.push_back(std::move(entry));
        return lastId_;
    }

    // The handler, registered until the returned handle is disposed or dropped; the handle may
    // outlive the event.
    OwnedHandle Subscribe(Handler handler) {
        Add(std::move(handler));
        std::weak_ptr<Entry> entry = entries_.back();
        return OwnedHandle(
            [entry] {
                if (auto alive = entry.lock()) alive->removed = true;
            },
            entry);
    }

    // clang-format off
    template <class C, class M>
        requires std::is_member_function_pointer_v<M C::*>
    Id Add(C* object, M C::*member) {
        // clang-format on
        Handler call;
        if constexpr (std::is_base_of_v<Tracked, C>) {
            call = [ref = Ref<C>(object), member](Args... args) {
                if (C* target = ref.get()) std::invoke(member, target, std::forward<Args>(args)...);
            };
        } else {
            call = [object, member](Args... args) { std::invoke(member, object, std::forward<Args>(args)...); };
        }
        Id id = Add(std::move(call));
        Entry& entry = *entries_.back();
        entry.object = object;
        entry.memberType = &typeid(M C::*);
        entry.member = KeyOf(member);
        return id;
    }

    // Removes the most recently added handler with this (object, member) pair, if any.
    // clang-format off
    template <class C, class M>
        requires std::is_member_function_pointer_v<M C::*>
    bool Remove(C* object, M C::*member) {
        // clang-format on
        const auto key = KeyOf(member);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            Entry& e = **it;
            if (e.object == object && e.memberType && *e.memberType == typeid(M C::*) && e.member == key) {
                e.removed = true;
                entries_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }

    bool Remove(Id id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->removed = true;
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }

    void Clear() {
        for (auto& e : entries_) e->removed = true;
        entries_.clear();
    }

    std::size_t Count() const {
        return static_cast<std::size_t>(
            std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->removed; }));
    }
    bool Empty() const { return Count() == 0; }

    void Invoke(Args... args) const {
        const auto snapshot = entries_;
        for (const auto& e : snapshot) {
            // Removed during this call (perhaps with its target): skip it.
            if (!e->removed) e->handler(args...);
        }
    }

private:
    // Drops the entries whose handles were disposed.
    void Purge() {
        std::erase_if(entries_, [](const auto& e) { return e->removed; });
    }

    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    template <class P>
    static Key KeyOf(P member) {
        static_assert(sizeof(P) <= sizeof(Key), "member pointer larger than expected");
        Key key{};
        std::memcpy(key.data(), &member, sizeof(P));
        return key;
    }

    struct Entry {
        Id id = 0;
        Handler handler;
        const void* object = nullptr;
        const std::type_info* memberType = nullptr;
        Key member{};
        bool removed = false;
    };

    std::vector<std::shared_ptr<Entry>> entries_;
    Id lastId_ = 0;
};

}  // namespace engine
