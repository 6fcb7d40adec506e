#pragma once
// A decoded response body of any bound kind, as the receive path hands it around: the record (or
// list of records) behind a shared pointer, the name of its kind for the logs, and whether it is a
// single record of the response family (what the awaitable requests keep of it). Copies share the
// same record.
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace Kestrane::Network {

struct ResponsePayload {
    std::string_view typeName;             // "QuillmoorLoginData", "List<NewYear2020UnitData>"
    std::shared_ptr<void> value;           // a T: the record R or std::vector<R>
    const std::type_info* type = nullptr;  // typeid(T)
    bool isResponseRecord = false;         // one record of the ResponseData family
    // Throws the value as a pointer to its own type, so that a caller who does not know that type
    // can still ask whether it derives from another (see AsRecord).
    void (*throwValue)(void* value) = nullptr;

    template <class T>
    static ResponsePayload Of(std::string_view name, std::shared_ptr<T> value, bool isResponseRecord) {
        return {name, std::move(value), &typeid(T), isResponseRecord, [](void* p) { throw static_cast<T*>(p); }};
    }

    // The payload as a T: the shared pointer when the payload is exactly a T, none otherwise. The
    // observer hubs take payloads this way, once per delivery.
    template <class T>
    std::shared_ptr<T> As() const {
        if (type == nullptr || *type != typeid(T)) return nullptr;
        return std::static_pointer_cast<T>(value);
    }

    // The payload taken as a T, as an awaited answer is: exactly a T, or a record whose kind
    // derives from T (a QuillmoorLoginData asked for as LoginData); none otherwise. The same
    // object either way.
    template <class T>
    std::shared_ptr<T> AsRecord() const {
        if (auto exact = As<T>()) return exact;
        if constexpr (std::is_class_v<T>) {
            if (value == nullptr || throwValue == nullptr) return nullptr;
            // The language decides derived-to-base itself when it matches a handler: a thrown R*
            // is caught as T* exactly when T is a public, unambiguous base of R. Only a payload
            // that is not exactly a T pays for the throw, and only awaited answers ask.
            try {
                throwValue(value.get());
            } catch (T* base) {
                return std::shared_ptr<T>(value, base);
            } catch (...) {
            }
        }
        return nullptr;
    }

    bool HasValue() const { return value != nullptr; }
};

}  // namespace Kestrane::Network
