#pragma once
// Colour conversion for values the host game stores in Android's packed layout.
//
//   yut::Color32 c = yut::Utility::ConvertAndroidColor(member.nickNameColor);   // 0xFF336699 -> r 33 g 66 b 99 a FF
//   label->color = yut::Utility::ToColor(c);
#include <cstdint>

#include <glm/glm.hpp>

namespace yut {

// An 8-bit-per-channel colour.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Color32&, const Color32&) = default;
};

class Utility {
public:
    // `aCol` holds alpha in bits 24-31, then red, green and blue (a negative number when alpha is
    // 0x80 or more).
    static Color32 ConvertAndroidColor(std::int32_t aCol);
    // The same colour as four floats 0..1, as graphics take it.
    static glm::vec4 ToColor(Color32 color);
};

}  // namespace yut
