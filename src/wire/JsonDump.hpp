#pragma once
// The indented JSON dump of a payload, for traffic logs and debugging: a record is an object of its
// fields in wire order, a list an array, a dictionary an object whose keys are the dictionary's keys
// written as text, in the dictionary's order.
//
//   engine::Log::Info("{}", ToJson(chat));   // {"chatId": 1, "speakerIndex": 2, ...}
#include <string>
#include <type_traits>

#include "base/collections/TypeExtension.hpp"
#include "wire/Fields.hpp"
#include "wire/JsonWriter.hpp"
#include "wire/WireKind.hpp"

namespace Kestrane::Network {

namespace Detail {
template <class K>
std::string JsonKey(const K& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        return key;
    } else if constexpr (std::is_same_v<K, bool>) {
        return key ? "true" : "false";
    } else {
        return std::to_string(key);
    }
}
}  // namespace Detail

template <class T>
void WriteJson(JsonWriter& writer, const T& value) {
    using Extensions = Common::Extensions::TypeExtension;
    if constexpr (std::is_same_v<T, bool>) {
        writer.Bool(value);
    } else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
        writer.Int(value);
    } else if constexpr (std::is_same_v<T, double>) {
        writer.Double(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        writer.String(value);
    } else if constexpr (Extensions::IsDictionary<T>) {
        writer.BeginObject();
        for (const auto& [key, item] : value) {
            writer.Key(Detail::JsonKey(key));
            WriteJson(writer, item);
        }
        writer.EndObject();
    } else if constexpr (Extensions::IsList<T>) {
        writer.BeginArray();
        for (const auto& item : value) {
            WriteJson(writer, static_cast<const Extensions::GetListType<T>&>(item));
        }
        writer.EndArray();
    } else if constexpr (HasFields<T>) {
        writer.BeginObject();
        ForEachField<T>([&](const auto& field) {
            writer.Key(field.name);
            WriteJson(writer, value.*field.member);
        });
        writer.EndObject();
    } else {
        static_assert(sizeof(T) == 0, "this type has no wire image");
    }
}

template <class T>
std::string ToJson(const T& value, int indent = 2) {
    JsonWriter writer;
    WriteJson(writer, value);
    return writer.Dump(indent);
}

}  // namespace Kestrane::Network
