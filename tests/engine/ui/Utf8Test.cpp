/*
 * Walks a table of valid and malformed texts and checks that counting, stepping both ways and
 * offset lookup agree on code point boundaries.
 */
#include "engine/ui/Utf8.hpp"

#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Utf8Test, StepsByCodePointAndTreatsMalformedBytesAsSingleCodePoints) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t count;
    };
    // The cut-short case holds two bytes of a three-byte sequence, and each counts alone, giving
    // 2. The stray case splits its literal because \x80 would otherwise take the b as a further
    // hex digit.
    const Case cases[] = {
        {"ascii", "abc", 3},
        {"hangul", "한글", 2},
        {"mixed scripts", "a한ب字", 4},
        {"four-byte", "\xF0\x9F\x98\x80!", 2},
        {"stray continuation",
         "a\x80"
         "b",
         3},
        {"cut-short sequence", "\xED\x95", 2},
        {"empty", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8::Count(c.text), c.count);
        // Forward and backward walks visit the same boundaries.
        std::vector<std::size_t> forward{0};
        for (std::size_t i = 0; i < c.text.size();) forward.push_back(i = Utf8::Next(c.text, i));
        std::vector<std::size_t> backward{c.text.size()};
        for (std::size_t i = c.text.size(); i > 0;) backward.insert(backward.begin(), i = Utf8::Previous(c.text, i));
        EXPECT_EQ(forward, backward);
        EXPECT_EQ(Utf8::OffsetOf(c.text, c.count), c.text.size());
        // An index past the end clamps to the text's size.
        EXPECT_EQ(Utf8::OffsetOf(c.text, c.count + 5), c.text.size());
    }
    EXPECT_EQ(Utf8::OffsetOf("한글", 1), 3u);
}

}  // namespace
}  // namespace engine
