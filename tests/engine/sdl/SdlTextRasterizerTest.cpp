#include "engine/sdl/SdlTextRasterizer.hpp"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "base/text/Utf8.hpp"

namespace engine {
namespace {

class SdlTextRasterizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        text = SdlTextRasterizer::Create(error);
        ASSERT_TRUE(text) << error;
    }
    std::unique_ptr<SdlTextRasterizer> text;
};

struct Script {
    const char* name;
    const char* text;
    const char* language;
};

// What the match shows: Korean, Japanese (kana and kanji), English and Arabic in its display
// form (presentation forms in visual order), and all four in one string.
const Script kScripts[] = {
    {"Hangul", "윷놀이 한 판! 도, 개, 걸, 윷, 모 — 빽도", "ko"},
    {"kana and kanji", "ゆんのり・ユンノリ：新年の勝負、始め！", "ja"},
    {"Latin", "Yut Nori (New Year): throw, move & catch 100%?", "en"},
    {"Arabic presentation forms", "\uFE95\uFEEE\uFEF3 \uFE94\uFE92\uFECC\uFEDF \uFEFB \uFE8E\uFEE4\uFEB3", "ar"},
    {"mixed", "윷 ゆん Yut \uFE95\uFEEE\uFEF3", "ko"},
};

TEST_F(SdlTextRasterizerTest, EveryCodePointOfEachScriptIsProvidedByTheFontOfItsRun) {
    for (const Script& s : kScripts) {
        SCOPED_TRACE(s.name);
        TextStyle style;
        style.size = 24;
        style.language = s.language;
        const TextLayout layout = text->Measure(s.text, style);
        EXPECT_TRUE(layout.missing.empty());
        // Ask the font library itself, glyph by glyph, of the font each run is drawn with.
        const auto files = text->FontOrder(style);
        std::vector<TTF_Font*> fonts;
        for (const FontFile& f : files) fonts.push_back(TTF_OpenFontIndex(f.path.c_str(), 24, f.faceIndex));
        std::size_t checked = 0;
        for (const TextRun& run : layout.runs) {
            for (char32_t cp : base::Utf8::Decode(run.text)) {
                if (cp == ' ') continue;
                EXPECT_NE(TTF_GlyphIsProvided32(fonts[static_cast<std::size_t>(run.font)], static_cast<Uint32>(cp)), 0)
                    << "U+" << std::hex << static_cast<unsigned>(cp) << " in "
                    << files[static_cast<std::size_t>(run.font)].path;
                ++checked;
            }
        }
        EXPECT_GT(checked, 5u);
        for (TTF_Font* f : fonts) TTF_CloseFont(f);
        // And the picture has ink.
        const auto picture = text->Rasterize(s.text, style);
        std::size_t inked = 0;
        for (std::size_t i = 3; i < picture.bitmap.pixels().size(); i += 4)
            inked += picture.bitmap.pixels()[i] > 128 ? 1 : 0;
        EXPECT_GT(inked, 100u);
    }
}

TEST_F(SdlTextRasterizerTest, ArabicFormsGoToDejaVuAndTheRestToNotoSansCjk) {
    TextStyle style;
    const auto layout = text->Measure("윷 Yut \uFE95\uFEEE\uFEF3 ゆん", style);
    ASSERT_EQ(layout.runs.size(), 3u);
    EXPECT_EQ(layout.runs[0].font, 0);
    EXPECT_EQ(layout.runs[1].font, 1);
    EXPECT_EQ(layout.runs[1].text, "\uFE95\uFEEE\uFEF3 ");
    EXPECT_EQ(layout.runs[2].font, 0);
    EXPECT_NE(text->FontOrder(style)[1].path.find("DejaVuSans"), std::string::npos);
    style.language = "ja";
    EXPECT_EQ(text->FontOrder(style)[0].faceIndex, 0);  // Noto Sans CJK JP
    EXPECT_EQ(text->FontOrder({})[0].faceIndex, 1);     // Noto Sans CJK KR
    // Nothing has a glyph for a private-use code point: it is reported, not silently boxed.
    EXPECT_EQ(text->MissingGlyphs("a\U0010FFFD"), std::vector<char32_t>{0x10FFFD});
}

TEST_F(SdlTextRasterizerTest, WrapsIntoTheWidthAndAlignsLines) {
    TextStyle style;
    style.size = 20;
    style.wrapWidth = 120;
    style.alignment = TextAlignment::Center;
    const auto picture = text->Rasterize("윷을 던지세요 Throw the sticks now", style);
    EXPECT_GE(picture.layout.lineCount, 3);
    EXPECT_EQ(picture.bitmap.width(), 120);
    EXPECT_EQ(static_cast<float>(picture.bitmap.height()), picture.layout.height);
    for (const TextRun& run : picture.layout.runs) {
        EXPECT_LE(run.x + run.width, 120.5f) << run.text;
        EXPECT_GE(run.x, 0) << run.text;
    }
    // An empty string is an empty picture.
    EXPECT_EQ(text->Rasterize("", style).bitmap.width(), 0);
}

}  // namespace
}  // namespace engine
