#pragma once
// Names of an enumeration's values, so scene files and tables write enums by name:
//
//   enum class LanguageCode : std::int32_t { ko, en, ar, ja };
//   YUT_ENUM_NAMES(engine::LanguageCode, ko, en, ar, ja);     // at global scope, after the enum
//
//   std::string_view name = engine::EnumName(LanguageCode::ar);   // "ar"
//   std::optional<LanguageCode> code = engine::EnumFromName<LanguageCode>("ja");
#include <array>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/scene/FieldsFwd.hpp"

namespace engine {

template <class E>
struct EnumNames {};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::values;
};

template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
    for (const auto& [name, v] : EnumNames<E>::values) {
        if (v == value) return name;
    }
    return {};
}

template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& [n, v] : EnumNames<E>::values) {
        if (n == name) return v;
    }
    return std::nullopt;
}

}  // namespace engine

#define YUT_ENUM_NAME_ENTRY(Type, value) std::pair<std::string_view, Type>{#value, Type::value},
#define YUT_ENUM_NAMES(Type, ...)                                                                 \
    template <>                                                                                   \
    struct engine::EnumNames<Type> {                                                              \
        static constexpr std::array values{YUT_FOR_EACH(YUT_ENUM_NAME_ENTRY, Type, __VA_ARGS__)}; \
    }
