/*
 * Checks that a packed 32-bit colour splits into its red, green, blue and alpha bytes, and that
 * those bytes scale to floats.
 */
#include "screens/Utility.hpp"

#include <gtest/gtest.h>

namespace yut {
namespace {

TEST(UtilityTest, ConvertAndroidColorTakesAlphaFromTheTopByte) {
    struct Case {
        std::uint32_t packed;
        Color32 expected;
    };
    const Case cases[] = {
        {0xFF336699u, {0x33, 0x66, 0x99, 0xFF}},
        {0x80FF0000u, {255, 0, 0, 128}},  // a negative 32-bit number
        {0x00000000u, {0, 0, 0, 0}},
        {0x7F010203u, {1, 2, 3, 0x7F}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.packed);
        // 0x80FF0000 arrives here as -2130771968, and its alpha must still come out as 128.
        EXPECT_EQ(Utility::ConvertAndroidColor(static_cast<std::int32_t>(c.packed)), c.expected);
    }
    EXPECT_EQ(Utility::ToColor({255, 0, 0, 128}), glm::vec4(1, 0, 0, 128 / 255.0f));
}

}  // namespace
}  // namespace yut
