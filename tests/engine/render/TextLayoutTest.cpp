#include "engine/render/TextLayout.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/text/Utf8.hpp"

namespace engine {
namespace {

using ::testing::ElementsAre;

// Two fonts, every glyph 10 pixels wide: font 0 has ASCII, Hangul and kana; font 1 has ASCII and
// Arabic presentation forms; both have "…". Nothing has U+2603 (a snowman).
class TwoFonts : public FontMeasure {
public:
    int fontCount() const override { return 2; }
    bool Provides(int font, char32_t c) const override {
        if (c < 0x80 || c == 0x2026) return true;
        if (font == 0)
            return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x3040 && c <= 0x30FF) || c == 0x3001 || c == 0x3002;
        return c >= 0xFB50 && c <= 0xFEFF;
    }
    float Advance(int, std::string_view utf8) override {
        return 10.0f * static_cast<float>(base::Utf8::Decode(utf8).size());
    }
    FontLineMetrics Metrics(int font) const override {
        return font == 0 ? FontLineMetrics{16, 4, 24} : FontLineMetrics{14, 6, 22};
    }
};

struct RunView {
    int font;
    std::string text;
    float x;
    float baseline;
    friend bool operator==(const RunView&, const RunView&) = default;
    friend std::ostream& operator<<(std::ostream& o, const RunView& r) {
        return o << "{" << r.font << ", \"" << r.text << "\", " << r.x << ", " << r.baseline << "}";
    }
};

std::vector<RunView> Runs(const TextLayout& layout) {
    std::vector<RunView> runs;
    for (const TextRun& r : layout.runs) runs.push_back({r.font, r.text, r.x, r.baseline});
    return runs;
}

TEST(TextLayoutTest, SplitsRunsByWhichFontHasTheGlyphsAndKeepsNeutralsInTheirRun) {
    TwoFonts fonts;
    // "윷 " Hangul, then Arabic presentation forms, then Latin after a comma and a space: the
    // comma and the space stay with the Arabic, the Latin letters go back to the first font.
    const auto layout = LayOutText("\xEC\x9C\xB7 \xEF\xBA\x8D\xEF\xBB\xA0, ok", {}, fonts);
    EXPECT_THAT(Runs(layout), ElementsAre(RunView{0, "\xEC\x9C\xB7 ", 0, 16},
                                          RunView{1, "\xEF\xBA\x8D\xEF\xBB\xA0, ", 20, 16}, RunView{0, "ok", 60, 16}));
    EXPECT_EQ(layout.width, 80);
    EXPECT_EQ(layout.height, 16 + 6);  // the tallest ascent and deepest descent of the fonts used
    EXPECT_TRUE(layout.missing.empty());
}

// The first face would draw "…" at mid-height: it comes from the last face that has it, on the
// baseline, after Hangul and Latin alike.
TEST(TextLayoutTest, AnEllipsisIsSetByTheLastFaceThatHasIt) {
    TwoFonts fonts;
    EXPECT_THAT(Runs(LayOutText("\xEC\x9C\xB7\xE2\x80\xA6", {}, fonts)),
                ElementsAre(RunView{0, "\xEC\x9C\xB7", 0, 16}, RunView{1, "\xE2\x80\xA6", 10, 16}));
    EXPECT_THAT(Runs(LayOutText("ok\xE2\x80\xA6", {}, fonts)),
                ElementsAre(RunView{0, "ok", 0, 16}, RunView{1, "\xE2\x80\xA6", 20, 16}));
}

TEST(TextLayoutTest, WrapsAtSpacesAndBetweenKanaButNeverBeforeClosingPunctuation) {
    TwoFonts fonts;
    TextStyle style;
    style.wrapWidth = 70;
    EXPECT_THAT(Runs(LayOutText("one two three", style, fonts)),
                ElementsAre(RunView{0, "one two", 0, 16}, RunView{0, "three", 0, 40}));
    style.wrapWidth = 60;
    // Six kana and an ideographic full stop: the stop stays with the kana before it.
    const std::string kana = "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A\xE3\x81\x8B\xE3\x80\x82";
    const auto lines = LayOutText(kana, style, fonts);
    EXPECT_EQ(lines.lineCount, 2);
    ASSERT_EQ(lines.runs.size(), 2u);
    EXPECT_EQ(base::Utf8::Decode(lines.runs[0].text).size(), 5u);
    EXPECT_EQ(base::Utf8::Decode(lines.runs[1].text).size(), 2u);
}

TEST(TextLayoutTest, ARightToLeftParagraphInDisplayOrderWrapsFromItsRightEnd) {
    TwoFonts fonts;
    TextStyle style;
    style.wrapWidth = 50;
    // Three Arabic words in display order: the sentence begins with the rightmost one, so the top
    // line holds the two words on the right and the second line the word on the left.
    const std::string first = "\xEF\xBB\xA0\xEF\xBB\xA0", second = "\xEF\xBA\x8D\xEF\xBA\x8D",
                      third = "\xEF\xBA\x8D\xEF\xBB\xA0";
    EXPECT_THAT(Runs(LayOutText(third + " " + second + " " + first, style, fonts)),
                ElementsAre(RunView{1, second + " " + first, 0, 16}, RunView{1, third, 0, 40}));
    // A Latin sentence with one Arabic word still fills from the left.
    EXPECT_THAT(Runs(LayOutText("go " + first + " now", style, fonts)),
                ElementsAre(RunView{0, "go ", 0, 16}, RunView{1, first, 30, 16}, RunView{0, "now", 0, 40}));
}

TEST(TextLayoutTest, BreaksAWordWiderThanTheLineAndHonoursNewlines) {
    TwoFonts fonts;
    TextStyle style;
    style.wrapWidth = 30;
    EXPECT_THAT(Runs(LayOutText("abcdefg\nhi", style, fonts)),
                ElementsAre(RunView{0, "abc", 0, 16}, RunView{0, "def", 0, 40}, RunView{0, "g", 0, 64},
                            RunView{0, "hi", 0, 88}));
    EXPECT_EQ(LayOutText("", style, fonts).lineCount, 0);
}

TEST(TextLayoutTest, AlignsEachLineWithinTheWrapWidthOrTheWidestLine) {
    TwoFonts fonts;
    struct Case {
        TextAlignment alignment;
        float wrap;
        float secondLineX;
    };
    // Lines "aaaa" (40) and "bb" (20).
    for (const Case& c :
         {Case{TextAlignment::Left, 0, 0}, Case{TextAlignment::Center, 0, 10}, Case{TextAlignment::Right, 0, 20},
          Case{TextAlignment::Center, 100, 40}, Case{TextAlignment::Right, 100, 80}}) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        TextStyle style;
        style.alignment = c.alignment;
        style.wrapWidth = c.wrap;
        const auto layout = LayOutText("aaaa\nbb", style, fonts);
        ASSERT_EQ(layout.runs.size(), 2u);
        EXPECT_EQ(layout.runs[1].x, c.secondLineX);
        EXPECT_EQ(layout.width, c.wrap > 0 ? c.wrap : 40);
    }
}

TEST(TextLayoutTest, ReportsGlyphsNoFontHasOnceEach) {
    TwoFonts fonts;
    const auto layout = LayOutText("a\xE2\x98\x83 b\xE2\x98\x83\xF0\x9F\x8E\x8D", {}, fonts);
    EXPECT_THAT(layout.missing, ElementsAre(U'\u2603', U'\U0001F38D'));
}

}  // namespace
}  // namespace engine
