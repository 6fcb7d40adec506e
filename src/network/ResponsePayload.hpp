#pragma once
// A decoded response body of any bound kind, as the receive path hands it around: the record (or
// list of records) behind a shared pointer, the name of its kind for the logs, and what the
// awaitable requests keep of it.
#include <any>
#include <memory>
#include <string_view>

namespace Kestrane::Network {

struct ResponsePayload {
    std::string_view typeName;   // "QuillmoorLoginData", "List<NewYear2020UnitData>"
    std::any value;              // std::shared_ptr<R> or std::shared_ptr<std::vector<R>>
    bool isResponseRecord = false;  // one record of the ResponseData family

    // The payload as a T: the shared pointer when the payload is exactly a T, none otherwise.
    template <class T>
    std::shared_ptr<T> As() const {
        auto* p = std::any_cast<std::shared_ptr<T>>(&value);
        return p ? *p : nullptr;
    }
};

}  // namespace Kestrane::Network
