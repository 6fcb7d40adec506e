#pragma once
// The observer side of a payload kind T: a component that consumes T implements this once per kind
// and registers for each of its response codes with DataNotificationManager<T>, by a handle tied to
// its life (Observe(hub, code, this).AddTo(*this), DataNotificationManager.hpp). T is a record
// (`EventStateData`) or a list of records (`std::vector<NewYear2020UnitData>`); the payload arrives as
// a shared pointer, the same object for every observer of one message.
#include <memory>

namespace Kestrane::Network {

template <class T>
class IDataObserver {
public:
    virtual ~IDataObserver() = default;
    virtual void OnMessageReceieved(int code, std::shared_ptr<T> data) = 0;
};

}  // namespace Kestrane::Network
