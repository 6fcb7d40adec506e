#pragma once
// The value codec of response bodies. A body carries no tags, names or lengths of its own: it is the
// record's field values back to back in field order, numbers big-endian. Reading walks a record's
// field table (Fields.hpp) with one cursor, CurrentIndex, that every read advances; writing is the
// exact mirror.
//
//   auto login = ByteConverter::Decode<QuillmoorLoginData>(body);              // one record
//   auto throws = ByteConverter::DecodeList<Int64ResponseData>(body, count);   // header's count
//   std::vector<uint8_t> bytes = ByteConverter::ToByteArray(login);
//
// A body fails as a whole with DecodeError: a read past its end, a negative string length, a list
// or dictionary count larger than the bytes left can hold (checked before anything is allocated),
// or records nested deeper than MaxDepth. Bytes left after the last field are ignored.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/collections/OrderedMap.hpp"
#include "base/collections/TypeExtension.hpp"
#include "wire/BigEndian.hpp"
#include "wire/DecodeError.hpp"
#include "wire/Fields.hpp"
#include "wire/WireKind.hpp"

namespace Kestrane::Network {

class ByteConverter {
public:
    using Body = std::span<const uint8_t>;

    // Records nested inside records (a unit's groupUnits holding units with groupUnits ...) are
    // followed this deep; a deeper body is refused rather than allowed to exhaust the stack.
    static constexpr int MaxDepth = 64;

    // Byte offset of the next read. 0 when a body begins; never rewound between the records of a
    // list payload; back to 0 when the body has been handled (ReadBody / ReadListBody).
    std::size_t CurrentIndex = 0;

    // Scalar reads: each reads at CurrentIndex and advances it. They allocate nothing.
    bool GetBoolean(Body body) {
        Require(1, body, "bool");
        return body[CurrentIndex++] != 0;
    }
    int32_t GetInt32(Body body) {
        Require(4, body, "int");
        std::array<uint8_t, 4> scratch;
        std::memcpy(scratch.data(), body.data() + CurrentIndex, scratch.size());
        CurrentIndex += scratch.size();
        return static_cast<int32_t>(BigEndian::ToWire32(std::bit_cast<uint32_t>(scratch)));
    }
    int64_t GetInt64(Body body) { return static_cast<int64_t>(Read64(body, "long")); }
    double GetDouble(Body body) { return std::bit_cast<double>(Read64(body, "double")); }
    std::string GetString(Body body);

    // Reads one value of kind T: a scalar, a list, a dictionary or a record.
    template <class T>
    T GetObject(Body body);

    template <class K>
    std::vector<K> GetList(Body body);

    template <class K, class V>
    Common::OrderedMap<K, V> GetDictionary(Body body);

    template <HasFields T>
    T GetObjectValue(Body body);

    // A whole body: the cursor starts at 0 and is back at 0 afterwards, whether the body decoded or
    // failed. ReadListBody reads count records back to back (count from the response header).
    template <class T>
    T ReadBody(Body body);
    template <class T>
    std::vector<T> ReadListBody(Body body, int32_t count);

    template <class T>
    static T Decode(Body body) {
        ByteConverter converter;
        return converter.ReadBody<T>(body);
    }
    template <class T>
    static std::vector<T> DecodeList(Body body, int32_t count) {
        ByteConverter converter;
        return converter.ReadListBody<T>(body, count);
    }

    // Writing: the wire image of a value (a record writes its fields in table order).
    template <class T>
    static std::vector<uint8_t> ToByteArray(const T& value) {
        std::vector<uint8_t> out;
        Append(out, value);
        return out;
    }
    // The body of a list payload: the records back to back, no count (the header carries it).
    template <class T>
    static std::vector<uint8_t> ListToByteArray(const std::vector<T>& records) {
        std::vector<uint8_t> out;
        for (const T& record : records) {
            Append(out, record);
        }
        return out;
    }
    template <class T>
    static void Append(std::vector<uint8_t>& out, const T& value);

    static std::vector<uint8_t> Combine(std::span<const uint8_t> first, std::span<const uint8_t> second);
    static void ReverseArray(std::span<uint8_t> bytes) { std::reverse(bytes.begin(), bytes.end()); }

private:
    using Extensions = Common::Extensions::TypeExtension;

    void Require(std::size_t width, Body body, const char* what) const {
        if (CurrentIndex > body.size() || body.size() - CurrentIndex < width) [[unlikely]] {
            ThrowPastEnd(width, body.size(), what);
        }
    }
    uint64_t Read64(Body body, const char* what) {
        Require(8, body, what);
        std::array<uint8_t, 8> scratch;
        std::memcpy(scratch.data(), body.data() + CurrentIndex, scratch.size());
        CurrentIndex += scratch.size();
        return BigEndian::ToWire64(std::bit_cast<uint64_t>(scratch));
    }
    // A count of elements of at least minSize bytes each must fit in the bytes left. Elements with
    // no wire image at all (a record without fields) are allowed one per byte left, so that a count
    // can never buy unbounded work.
    // `fromHeader`: the count came with the response header (a list payload), not from the body.
    void RequireCount(int32_t count, std::size_t minSize, Body body, const char* what, bool fromHeader = false) const {
        const std::size_t left = CurrentIndex <= body.size() ? body.size() - CurrentIndex : 0;
        if (static_cast<std::size_t>(count) > left / std::max<std::size_t>(minSize, 1)) [[unlikely]] {
            ThrowCountTooLarge(count, minSize, left, what, fromHeader);
        }
    }

    [[noreturn]] void ThrowPastEnd(std::size_t width, std::size_t bodySize, const char* what) const;
    [[noreturn]] void ThrowCountTooLarge(int32_t count, std::size_t minSize, std::size_t left, const char* what,
                                         bool fromHeader) const;
    [[noreturn]] void ThrowTooDeep() const;
    [[noreturn]] static void ThrowTooLong(std::size_t size, const char* what);

    // How many elements to reserve for a checked count. Numbers take no more memory than wire bytes
    // and contain nothing, so their whole count is reserved. Anything else may be larger in memory
    // than on the wire and may contain lists being filled at the same time (nested groups), so only
    // a bounded head start is reserved and the rest grows with what is actually read.
    template <class T>
    static std::size_t ReserveCount(int32_t count) {
        constexpr std::size_t headStart = 64;
        const auto checked = static_cast<std::size_t>(count);
        return std::is_arithmetic_v<T> ? checked : std::min(checked, headStart);
    }

    template <class T>
    static void AppendScalar(std::vector<uint8_t>& out, const T& value);
    static void AppendCount(std::vector<uint8_t>& out, std::size_t count, const char* what);
    template <class Raw>
    static void AppendRaw(std::vector<uint8_t>& out, Raw raw) {
        const std::size_t at = out.size();
        out.resize(at + sizeof raw);
        std::memcpy(out.data() + at, &raw, sizeof raw);
    }

    int depth = 0;

    // One body from start to end: the cursor and the nesting depth start at 0 and are back at 0
    // when the body has been handled, also after a failure.
    struct BodyScope {
        explicit BodyScope(ByteConverter& c) : converter(c) { Rewind(); }
        ~BodyScope() { Rewind(); }
        void Rewind() const {
            converter.CurrentIndex = 0;
            converter.depth = 0;
        }
        ByteConverter& converter;
    };
};

template <class T>
T ByteConverter::GetObject(Body body) {
    if constexpr (std::is_same_v<T, bool>) {
        return GetBoolean(body);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        return GetInt32(body);
    } else if constexpr (std::is_same_v<T, int64_t>) {
        return GetInt64(body);
    } else if constexpr (std::is_same_v<T, double>) {
        return GetDouble(body);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return GetString(body);
    } else if constexpr (Extensions::IsDictionary<T>) {
        return GetDictionary<Extensions::GetDictionarKeyType<T>, Extensions::GetDictionarValueType<T>>(body);
    } else if constexpr (Extensions::IsList<T>) {
        return GetList<Extensions::GetListType<T>>(body);
    } else if constexpr (HasFields<T>) {
        return GetObjectValue<T>(body);
    } else {
        static_assert(sizeof(T) == 0, "this type has no wire image");
    }
}

template <class K>
std::vector<K> ByteConverter::GetList(Body body) {
    const int32_t count = GetInt32(body);
    std::vector<K> list;
    if (count <= 0) {
        return list;
    }
    RequireCount(count, MinWireSize<K>(), body, "list");
    list.reserve(ReserveCount<K>(count));
    for (int32_t i = 0; i < count; ++i) {
        list.push_back(GetObject<K>(body));
    }
    return list;
}

template <class K, class V>
Common::OrderedMap<K, V> ByteConverter::GetDictionary(Body body) {
    const int32_t count = GetInt32(body);
    Common::OrderedMap<K, V> dictionary;
    if (count <= 0) {
        return dictionary;
    }
    RequireCount(count, MinWireSize<K>() + MinWireSize<V>(), body, "dictionary");
    dictionary.reserve(ReserveCount<V>(count));
    for (int32_t i = 0; i < count; ++i) {
        K key = GetObject<K>(body);
        V value = GetObject<V>(body);
        // The first occurrence of a key wins; a later duplicate is read and dropped.
        dictionary.TryAdd(std::move(key), std::move(value));
    }
    return dictionary;
}

template <HasFields T>
T ByteConverter::GetObjectValue(Body body) {
    if (depth >= MaxDepth) [[unlikely]] {
        ThrowTooDeep();
    }
    ++depth;
    T record{};
    ForEachField<T>([&](const auto& field) {
        using Member = typename std::remove_cvref_t<decltype(field)>::MemberType;
        record.*field.member = GetObject<Member>(body);
    });
    --depth;
    return record;
}

template <class T>
T ByteConverter::ReadBody(Body body) {
    const BodyScope scope{*this};
    return GetObject<T>(body);
}

template <class T>
std::vector<T> ByteConverter::ReadListBody(Body body, int32_t count) {
    const BodyScope scope{*this};
    std::vector<T> list;
    if (count <= 0) {
        return list;
    }
    RequireCount(count, MinWireSize<T>(), body, "list payload", /*fromHeader=*/true);
    // One level only here (nested lists grow as they are read), so the checked count bounds memory.
    list.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        list.push_back(GetObject<T>(body));
    }
    return list;
}

template <class T>
void ByteConverter::AppendScalar(std::vector<uint8_t>& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        out.push_back(value ? 1 : 0);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        AppendRaw(out, BigEndian::ToWire32(static_cast<uint32_t>(value)));
    } else if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, double>) {
        AppendRaw(out, BigEndian::ToWire64(std::bit_cast<uint64_t>(value)));
    } else {
        AppendCount(out, value.size(), "string");
        out.insert(out.end(), value.begin(), value.end());
    }
}

template <class T>
void ByteConverter::Append(std::vector<uint8_t>& out, const T& value) {
    if constexpr (IsWireScalar<T>) {
        AppendScalar(out, value);
    } else if constexpr (Extensions::IsDictionary<T>) {
        AppendCount(out, value.size(), "dictionary");
        for (const auto& [key, item] : value) {
            Append(out, key);
            Append(out, item);
        }
    } else if constexpr (Extensions::IsList<T>) {
        AppendCount(out, value.size(), "list");
        for (const auto& item : value) {
            Append(out, static_cast<const Extensions::GetListType<T>&>(item));
        }
    } else if constexpr (HasFields<T>) {
        ForEachField<T>([&](const auto& field) { Append(out, value.*field.member); });
    } else {
        static_assert(sizeof(T) == 0, "this type has no wire image");
    }
}

}  // namespace Kestrane::Network
