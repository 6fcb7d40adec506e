#include "engine/locale/RightToLeftText.hpp"

#include <gtest/gtest.h>

#include "base/text/Utf8.hpp"

namespace engine {
namespace {

struct DisplayCase {
    const char* name;
    const char* logical;      // as typed (UTF-8, logical order)
    std::u32string expected;  // code points as a left-to-right renderer draws them
};

// Presentation forms: FEE3 meem initial, FEAE ra final, FEA3 ha initial, FE92 ba medial, FE8E alef
// final, FEB3 seen initial, FEFC lam-alef final, FEFB lam-alef isolated, FEE1 meem isolated, FECB
// ayn initial, FEAA dal final, FEA9 dal isolated, FEE7 noon initial, FECC ayn medial, FEE2 meem final,
// FED8 qaf medial, FEC1 tah isolated.
TEST(RightToLeftTextTest, JoinsArabicLettersAndTurnsEachLineForALeftToRightRenderer) {
    const DisplayCase cases[] = {
        {"marhaba: joining breaks after ra", "مرحبا", U"\uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
        {"salam: lam and alef join into one ligature", "سلام", U"\uFEE1\uFEFC\uFEB3"},
        {"la alone: the isolated ligature", "لا", U"\uFEFB"},
        {"digits keep their order at the left", "عدد 123", U"123 \uFEA9\uFEAA\uFECB"},
        {"a Latin name keeps its order at the left", "مرحبا Ali", U"Ali \uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
        {"closing punctuation goes to the left", "سلام!", U"!\uFEE1\uFEFC\uFEB3"},
        {"brackets are mirrored", "(نعم)", U"(\uFEE2\uFECC\uFEE7)"},
        {"each line on its own", "لا\nمرحبا", U"\uFEFB\n\uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
        {"Latin alone is unchanged", "Kim 2", U"Kim 2"},
        {"a rank point change shows its sign first", "+20", U"+20"},
        {"a loss too", "-10", U"-10"},
        {"a signed number after an Arabic word, sign first", "نقاط +20", U"+20 \uFEC1\uFE8E\uFED8\uFEE7"},
        {"before an Arabic word", "-10 نقاط", U"\uFEC1\uFE8E\uFED8\uFEE7 -10"},
        {"in brackets with a percent", "(+20%)", U"(+20%)"},
        {"a minus sign as typeset", "\u221210", U"\u221210"},
        {"a hyphen between digits is no sign", "5-3", U"5-3"},
        {"inside a Latin run it stays in the run", "I got +3", U"I got +3"},
        {"empty", "", U""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base::Utf8::Decode(RightToLeftText::DisplayForm(c.logical)), c.expected);
        if (std::string_view(c.logical).find('\n') == std::string_view::npos) {
            EXPECT_EQ(RightToLeftText::MapLine(base::Utf8::Decode(c.logical)).shown, c.expected) << "the line's map";
        }
    }
}

// Where each letter as typed is drawn: the sign's mark takes no glyph, the number reads left to
// right at the left, the word right to left after it.
TEST(RightToLeftTextTest, ALinesMapSaysWhichGlyphDrawsEachTypedLetter) {
    const auto line = RightToLeftText::MapLine(U"\u0646\u0642\u0627\u0637 +20");
    EXPECT_EQ(line.shown, U"+20 \uFEC1\uFE8E\uFED8\uFEE7");
    EXPECT_EQ(line.glyphOf, (std::vector<std::size_t>{7, 6, 5, 4, 3, 0, 1, 2}));
    EXPECT_EQ(line.rightToLeft, (std::vector<bool>{true, true, true, true, true, false, false, false}));
}

}  // namespace
}  // namespace engine
