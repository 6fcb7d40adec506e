/*
 * Checks the UTF-8 helpers against tables of byte strings, with one rule running through them: a
 * byte that belongs to no well-formed sequence counts as one code point and decodes to U+FFFD.
 * Decoding, validity, counting, stepping, offsets and shortening are held to that same rule, so a
 * position found by one helper fits the others. Many cases sit on the edges of the encoding, where
 * an off-by-one in a range check would show.
 */
#include "base/text/Utf8.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace base {
namespace {

// Each boundary of the well-formed sequences, and the malformed bytes just past them.
TEST(Utf8Test, AcceptsExactlyTheWellFormedSequences) {
    struct Case {
        const char* name;
        std::string text;
        std::u32string decoded;  // U+FFFD for each malformed byte
    };
    // Literals such as "a\xFF" "b" are split because a hex escape takes in every hex digit that
    // follows, and b is one. A surrogate or overlong form gives one U+FFFD for each byte, not one
    // for the whole sequence.
    const Case cases[] = {
        {"ascii and NUL", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
        {"lowest two-byte", "\xC2\x80", U"\u0080"},
        {"overlong two-byte lead C0", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"overlong two-byte lead C1", "\xC1\xBF", U"\uFFFD\uFFFD"},
        {"highest two-byte", "\xDF\xBF", U"\u07FF"},
        {"lowest three-byte", "\xE0\xA0\x80", U"\u0800"},
        {"overlong three-byte", "\xE0\x9F\xBF", U"\uFFFD\uFFFD\uFFFD"},
        {"last before the surrogates", "\xED\x9F\xBF", U"\uD7FF"},
        {"a surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"hangul", "\xED\x95\x9C", U"\uD55C"},
        {"highest three-byte", "\xEF\xBF\xBF", U"\uFFFF"},
        {"lowest four-byte", "\xF0\x90\x80\x80", U"\U00010000"},
        {"overlong four-byte", "\xF0\x8F\xBF\xBF", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"highest scalar value", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"lead F5", "\xF5\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"byte FF",
         "a\xFF"
         "b",
         U"a\uFFFDb"},
        {"stray continuation", "\x80", U"\uFFFD"},
        {"cut short at the end", "\xE3\x81", U"\uFFFD\uFFFD"},
        {"cut short by a letter",
         "\xE3\x81"
         "a",
         U"\uFFFD\uFFFDa"},
        {"empty", "", U""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8::Decode(c.text), c.decoded);
        // No case holds a well-formed U+FFFD, so finding one in the expected text means that the
        // input was malformed. A new case with a genuine U+FFFD would break this.
        const bool valid = c.decoded.find(Utf8::kReplacement) == std::u32string::npos;
        EXPECT_EQ(Utf8::IsValid(c.text), valid);
        // WellFormedLength measures the one sequence at the offset, so it equals the whole size
        // just for a valid text of at most one code point. "a\0b" must not match, with three code
        // points, while the empty text matches as 0 == 0.
        EXPECT_EQ(Utf8::WellFormedLength(c.text, 0) == c.text.size(), valid && c.decoded.size() <= 1);
        EXPECT_EQ(Utf8::Count(c.text), c.decoded.size()) << "a malformed byte counts as one code point";
        // Malformed input cannot make the round trip: the byte FF decodes to U+FFFD, which encodes
        // as the three bytes EF BF BD.
        if (valid) {
            EXPECT_EQ(Utf8::Encode(c.decoded), c.text);
        }
    }
}

TEST(Utf8Test, EncodingWritesSurrogatesAndValuesPastTheLastAsReplacementCharacters) {
    const std::string text = "a\u00E9\u0645\uFEFB\U0001F600";
    EXPECT_EQ(Utf8::Encode(Utf8::Decode(text)), text);
    // D800 is a surrogate and 110000 is one past the last code point; each becomes EF BF BD, and
    // the x between them is kept.
    EXPECT_EQ(Utf8::Encode(std::u32string{0xD800, U'x', 0x110000}), "\xEF\xBF\xBDx\xEF\xBF\xBD");
}

TEST(Utf8Test, StepsByCodePointBothWaysAndTreatsMalformedBytesAsSingleCodePoints) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t count;
    };
    // In E3 81 81 81 the first three bytes form one code point and the last stands alone, so the
    // count is 2. Stepping back from 4 must stop at 3 and then at 0, not take the last three bytes
    // together.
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
        {"a sequence followed by a stray continuation", "\xE3\x81\x81\x81", 2},
        {"a run of continuations", "\x80\x80\x80\x80\x80", 5},
        {"a surrogate",
         "\xED\xA0\x80"
         "a",
         4},
        {"overlong", "\xC0\xAF", 2},
        {"empty", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8::Count(c.text), c.count);
        std::vector<std::size_t> forward{0};
        // Both loops collect the boundaries, ends included: "한글" gives 0, 3, 6 each way. They end
        // because each step has to move by at least one byte, even on malformed text.
        for (std::size_t i = 0; i < c.text.size();) forward.push_back(i = Utf8::Next(c.text, i));
        std::vector<std::size_t> backward{c.text.size()};
        for (std::size_t i = c.text.size(); i > 0;) backward.insert(backward.begin(), i = Utf8::Previous(c.text, i));
        EXPECT_EQ(forward, backward);
        EXPECT_EQ(Utf8::OffsetOf(c.text, c.count), c.text.size());
        // Asking for more code points than there are gives the end of the text, not an offset past
        // it.
        EXPECT_EQ(Utf8::OffsetOf(c.text, c.count + 5), c.text.size());
    }
    EXPECT_EQ(Utf8::OffsetOf("한글", 1), 3u);
}

TEST(Utf8Test, ShortenCutsAtACodePointWithinTheLimitAndMarksTheCut) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t maxBytes;
        std::string shown;
    };
    // The limit applies to the kept text, and the three-byte ellipsis comes on top. With limit 5,
    // "a" and two Hangul syllables take 7 bytes; byte 5 falls inside the second syllable, so the
    // cut moves back to byte 4. When not even the first code point fits, the ellipsis stands
    // alone.
    const Case cases[] = {
        {"short enough", "abc", 3, "abc"},
        {"one byte over", "abcd", 3, "abc\u2026"},
        {"inside a three-byte code point", "a\uD55C\uAE00", 5, "a\uD55C\u2026"},
        {"just before a four-byte code point", "ab\U0001F600", 5, "ab\u2026"},
        {"malformed bytes count one each", "\xFF\xFF\xFF", 2, "\xFF\xFF\u2026"},
        {"nothing fits", "\uD55C", 2, "\u2026"},
        {"empty", "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8::Shorten(c.text, c.maxBytes), c.shown);
    }
    const std::string megabyte(1 << 20, 'x');
    // A text of 1,048,576 bytes comes down to 64 bytes and the mark, 67 in all.
    EXPECT_EQ(Utf8::Shorten(megabyte, 64), std::string(64, 'x') + "\u2026");
}

}  // namespace
}  // namespace base
