#pragma once
// The supported languages as a 32-bit enumeration; each value's name is exactly the language code
// the localization uses.
#include <cstdint>
#include <optional>
#include <string_view>

namespace yut {

enum class LanguageCode : std::int32_t { ko = 0, en = 1, ar = 2, ja = 3 };

constexpr std::string_view LanguageCodeName(LanguageCode code) {
    switch (code) {
        case LanguageCode::ko: return "ko";
        case LanguageCode::en: return "en";
        case LanguageCode::ar: return "ar";
        case LanguageCode::ja: return "ja";
    }
    return "";
}

constexpr std::optional<LanguageCode> LanguageCodeFromName(std::string_view name) {
    for (auto code : {LanguageCode::ko, LanguageCode::en, LanguageCode::ar, LanguageCode::ja}) {
        if (LanguageCodeName(code) == name) return code;
    }
    return std::nullopt;
}

}  // namespace yut
