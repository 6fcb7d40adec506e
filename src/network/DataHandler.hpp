#pragma once
// The observers of one response code, in registration order, each at most once.
#include <algorithm>
#include <memory>
#include <vector>

#include "network/IDataObserver.hpp"

namespace Kestrane::Network {

template <class T>
class DataHandler {
public:
    int eventCount = 0;
    std::vector<IDataObserver<T>*> onMessageReceived;

    // Returns false when the observer is already registered.
    bool Add(IDataObserver<T>* observer) {
        if (Contains(observer)) return false;
        onMessageReceived.push_back(observer);
        ++eventCount;
        return true;
    }

    // Returns false when the observer was not registered.
    bool Remove(IDataObserver<T>* observer) {
        auto it = std::find(onMessageReceived.begin(), onMessageReceived.end(), observer);
        if (it == onMessageReceived.end()) return false;
        onMessageReceived.erase(it);
        --eventCount;
        return true;
    }

    bool Contains(IDataObserver<T>* observer) const {
        return std::find(onMessageReceived.begin(), onMessageReceived.end(), observer) != onMessageReceived.end();
    }

    // Calls the observers registered when the delivery begins, in order; an observer added or
    // removed by a callback takes effect from the next delivery.
    void Execute(int code, const std::shared_ptr<T>& data) const {
        const auto observers = onMessageReceived;
        for (auto* observer : observers) observer->OnMessageReceieved(code, data);
    }
};

}  // namespace Kestrane::Network
