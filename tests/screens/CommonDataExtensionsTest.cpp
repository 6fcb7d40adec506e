/*
 * Table and round-trip checks for the static helpers of CommonDataExtensions: the bit mask test,
 * string repetition, integer parsing and the wiping of stored settings. The first three are pure
 * functions checked on edge values. The last needs a Runtime and a settings file in the test's
 * temporary directory.
 */
#include "screens/CommonDataExtensions.hpp"

#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Runtime.hpp"
#include "engine/core/Settings.hpp"

namespace Kestrane::Common::Extensions {
namespace {

TEST(CommonDataExtensionsTest, CheckBitHoldsWhenEveryMaskBitIsSet) {
    struct Case {
        int base, check;
        bool expected;
    };
    // The whole mask has to be present, not just part of it: 6 & 3 is 2, which differs from 3, so
    // the answer is false. An empty mask holds for every base. INT_MIN is the sign bit alone, set
    // in -1 and clear in INT_MAX.
    const Case cases[] = {
        {6, 2, true},  {6, 3, false},       {6, 6, true},
        {0, 0, true},  {-1, 0, true},       {12345, 0, true},
        {0, 1, false}, {-1, INT_MIN, true}, {INT_MAX, INT_MIN, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.base << " & " << c.check);
        EXPECT_EQ(CommonDataExtensions::CheckBit(c.base, c.check), c.expected);
    }
}

TEST(CommonDataExtensionsTest, RepeatConcatenatesOrGivesEmpty) {
    EXPECT_EQ(CommonDataExtensions::Repeat("ab", 3), "ababab");
    EXPECT_EQ(CommonDataExtensions::Repeat("ab", 1), "ab");
    EXPECT_EQ(CommonDataExtensions::Repeat("ab", 0), "");
    EXPECT_EQ(CommonDataExtensions::Repeat("ab", -1), "");
    EXPECT_EQ(CommonDataExtensions::Repeat("", 5), "");
    EXPECT_EQ(CommonDataExtensions::Repeat("윷", 2), "윷윷");
}

TEST(CommonDataExtensionsTest, ToIntParsesDecimalOrGivesZero) {
    struct Case {
        const char* text;
        int expected;
    };
    // White space around the number is allowed, but everything between must be one signed decimal
    // number, so "4x" gives 0 and not 4. A value outside the int range also gives 0 instead of
    // being clamped, as the pairs on either side of both limits show. A result of 0 therefore
    // doesn't tell a failure from a real zero.
    const Case cases[] = {
        {"42", 42},
        {"-7", -7},
        {"4x", 0},
        {"99999999999", 0},
        {" 12 ", 12},
        {"\t+5\n", 5},
        {"", 0},
        {"   ", 0},
        {"-", 0},
        {"+-3", 0},
        {"2147483647", INT_MAX},
        {"2147483648", 0},
        {"-2147483648", INT_MIN},
        {"-2147483649", 0},
        {"1 2", 0},
        {"0x10", 0},
        {"007", 7},
        {"3.5", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CommonDataExtensions::ToInt(c.text), c.expected);
    }
}

TEST(CommonDataExtensionsTest, ClearStoredSettingsEmptiesTheStoreOnDisk) {
    engine::Runtime runtime;
    const std::string path = ::testing::TempDir() + "yut-ui-clear-settings.json";
    std::remove(path.c_str());
    engine::Settings::SetPath(path);
    engine::Settings::SetString("Language", "ja");
    engine::Settings::SetInt("volume", 3);
    // The keys must have reached the file first, or finding them gone later would prove nothing
    // about the disk.
    ASSERT_TRUE(engine::Settings::Save());

    CommonDataExtensions::ClearStoredSettings();

    engine::Settings::SetPath(path);  // read back what was saved
    EXPECT_FALSE(engine::Settings::HasKey("Language"));
    EXPECT_FALSE(engine::Settings::HasKey("volume"));
    std::remove(path.c_str());
}

}  // namespace
}  // namespace Kestrane::Common::Extensions
