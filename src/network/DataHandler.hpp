#pragma once
// The observers of one response code, by priority (lower first) and, within a priority, in
// registration order, each at most once. An observer that
// is a component (or any engine::Tracked) is held with its life state: once it has been destroyed
// it is skipped and dropped, so a registration that outlives its observer never calls freed memory.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.hpp"
#include "network/IDataObserver.hpp"

namespace Kestrane::Network {

template <class T>
class DataHandler {
public:
    struct Registration {
        uint64_t id = 0;
        int priority = 0;
        IDataObserver<T>* observer = nullptr;
        std::shared_ptr<const engine::LifeState> life;  // none for an observer that is no scene object

        bool Alive() const { return life == nullptr || !life->destroyed; }
    };

    int eventCount = 0;
    std::vector<Registration> onMessageReceived;

    // Returns false when the observer is already registered.
    bool Add(IDataObserver<T>* observer, uint64_t id, int priority = 0) {
        DropDead();
        if (Contains(observer)) return false;
        const auto* tracked = dynamic_cast<const engine::Tracked*>(observer);
        const auto at = std::upper_bound(onMessageReceived.begin(), onMessageReceived.end(), priority,
                                         [](int p, const Registration& r) { return p < r.priority; });
        onMessageReceived.insert(at, {id, priority, observer, tracked ? tracked->lifeState() : nullptr});
        ++eventCount;
        return true;
    }

    // Removes the registration made under `id`; false when it is gone already.
    bool RemoveRegistration(uint64_t id) {
        return Erase([id](const Registration& r) { return r.id == id; });
    }

    bool Contains(IDataObserver<T>* observer) const {
        return std::any_of(onMessageReceived.begin(), onMessageReceived.end(),
                           [observer](const Registration& r) { return r.Alive() && r.observer == observer; });
    }

    // Forgets observers that have been destroyed.
    void DropDead() {
        const auto dropped = std::erase_if(onMessageReceived, [](const Registration& r) { return !r.Alive(); });
        eventCount -= static_cast<int>(dropped);
    }

    // Calls the observers registered when the delivery begins, in order; an observer added or
    // removed by a callback takes effect from the next delivery. One destroyed meanwhile is skipped.
    void Execute(int code, const std::shared_ptr<T>& data) const {
        const auto observers = onMessageReceived;
        for (const auto& registration : observers) {
            if (registration.Alive()) registration.observer->OnMessageReceieved(code, data);
        }
    }

private:
    template <class Match>
    bool Erase(Match match) {
        auto it = std::find_if(onMessageReceived.begin(), onMessageReceived.end(), match);
        if (it == onMessageReceived.end()) return false;
        onMessageReceived.erase(it);
        --eventCount;
        return true;
    }
};

}  // namespace Kestrane::Network
