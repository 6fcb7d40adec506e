/*
 * Unpacks a 32-bit packed colour into bytes and scales bytes to floats.
 */
#include "screens/Utility.hpp"

namespace yut {

Color32 Utility::ConvertAndroidColor(std::int32_t aCol) {
    // Each cast below keeps only the low 8 bits of the shifted value.
    const auto bits = static_cast<std::uint32_t>(aCol);
    return {static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 8),
            static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 24)};
}

glm::vec4 Utility::ToColor(Color32 color) { return glm::vec4(color.r, color.g, color.b, color.a) / 255.0f; }

}  // namespace yut
