#pragma once
// The supported languages as a 32-bit enumeration (ko 0, en 1, ar 2, ja 3); each value's name is
// exactly the language code the localization uses (engine::EnumName(LanguageCode::ar) is "ar").
#include "engine/locale/LanguageCode.hpp"

namespace yut {

using LanguageCode = engine::LanguageCode;

}  // namespace yut
