#pragma once
// The module's languages as an enumeration (a 32-bit integer); each value's name is exactly the
// language code the localization uses, so fields of this type are written "ko", "en", "ar", "ja".
#include <cstdint>

#include "engine/scene/EnumNames.hpp"

namespace engine {

enum class LanguageCode : std::int32_t { ko = 0, en = 1, ar = 2, ja = 3 };

}  // namespace engine

YUT_ENUM_NAMES(engine::LanguageCode, ko, en, ar, ja);
