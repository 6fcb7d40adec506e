#pragma once
// An observer for tests: registers with the hub of T for the given codes while it lives and
// records every delivery (code, payload, thread). Hubs outlive tests, so the destructor removes
// the registrations again.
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

    explicit RecordingObserver(std::vector<int> codes = {}) : codes_(std::move(codes)) {
        for (int code : codes_) Hub().AddObserver(code, this);
    }
    ~RecordingObserver() override {
        for (int code : codes_) Hub().RemoveObserver(code, this);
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
    std::vector<int> codes_;
};

}  // namespace support
