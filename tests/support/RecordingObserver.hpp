#pragma once
// An observer for tests: registers with the hub of T for the given codes while it lives (its
// handles end the registrations with it; hubs outlive tests) and records every delivery (code,
// payload, thread).
//
//   RecordingObserver<EmptyResponseData> bans({10012});
//   ... bans.received.size() ...
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "network/DataNotificationManager.hpp"

namespace support {

template <class T>
class RecordingObserver : public Kestrane::Network::IDataObserver<T> {
public:
    struct Delivery {
        int code;
        std::shared_ptr<T> data;
        std::thread::id thread;
    };

    explicit RecordingObserver(const std::vector<int>& codes = {}) {
        for (int code : codes) registrations_.push_back(Kestrane::Network::Observe(Hub(), code, this));
    }
    RecordingObserver(const RecordingObserver&) = delete;
    RecordingObserver& operator=(const RecordingObserver&) = delete;

    void OnMessageReceieved(int code, std::shared_ptr<T> data) override {
        received.push_back({code, std::move(data), std::this_thread::get_id()});
        if (onReceive) onReceive(code);
    }

    static Kestrane::Network::DataNotificationManager<T>& Hub() {
        return Kestrane::Network::DataNotificationManager<T>::GetInstance();
    }

    std::vector<Delivery> received;
    std::function<void(int)> onReceive;

private:
    std::vector<Kestrane::Network::ObserverHandle> registrations_;
};

}  // namespace support
