#pragma once
// A decoded response body of any bound kind, as the receive path hands it around: the record (or
// list of records) behind a shared pointer, the name of its kind for the logs, and whether it is a
// single record of the response family (what the awaitable requests keep of it). Copies share the
// same record.
#include <memory>
#include <string_view>
#include <typeinfo>

namespace Kestrane::Network {

struct ResponsePayload {
    std::string_view typeName;            // "QuillmoorLoginData", "List<NewYear2020UnitData>"
    std::shared_ptr<void> value;          // a T: the record R or std::vector<R>
    const std::type_info* type = nullptr;  // typeid(T)
    bool isResponseRecord = false;        // one record of the ResponseData family

    template <class T>
    static ResponsePayload Of(std::string_view name, std::shared_ptr<T> value, bool isResponseRecord) {
        return {name, std::move(value), &typeid(T), isResponseRecord};
    }

    // The payload as a T: the shared pointer when the payload is exactly a T, none otherwise.
    template <class T>
    std::shared_ptr<T> As() const {
        if (type == nullptr || *type != typeid(T)) return nullptr;
        return std::static_pointer_cast<T>(value);
    }

    bool HasValue() const { return value != nullptr; }
};

}  // namespace Kestrane::Network
