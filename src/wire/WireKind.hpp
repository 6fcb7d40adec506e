#pragma once
// Which C++ types have a wire image, and the fewest bytes each can occupy on the wire.
//
// bool 1, int32_t 4, int64_t 8, double 8, std::string 4 + n, std::vector<K> 4 + elements,
// OrderedMap<K, V> 4 + pairs, a record the sum of its fields. A field of any other type does not
// compile: no record of the system has one, and a silent zero-byte field would shift every field
// after it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "base/collections/TypeExtension.hpp"
#include "wire/Fields.hpp"

namespace Kestrane::Network {

template <class T>
inline constexpr bool IsWireScalar =
    std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> || std::is_same_v<T, double> ||
    std::is_same_v<T, std::string>;

// The minimum wire size of T. A count read from a body can claim at most (bytes left) / this many
// elements; see ByteConverter::RequireCount.
template <class T>
constexpr std::size_t MinWireSize() {
    using Extensions = Common::Extensions::TypeExtension;
    if constexpr (std::is_same_v<T, bool>) {
        return 1;
    } else if constexpr (std::is_same_v<T, int32_t>) {
        return 4;
    } else if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, double>) {
        return 8;
    } else if constexpr (std::is_same_v<T, std::string> || Extensions::IsList<T> || Extensions::IsDictionary<T>) {
        return 4;
    } else if constexpr (HasFields<T>) {
        std::size_t total = 0;
        ForEachField<T>([&](const auto& field) {
            using Member = typename std::remove_cvref_t<decltype(field)>::MemberType;
            total += MinWireSize<Member>();
        });
        return total;
    } else {
        static_assert(sizeof(T) == 0, "this type has no wire image");
        return 0;
    }
}

}  // namespace Kestrane::Network
