// A tap on a text field whose label shows right-to-left text in display form, with the packaged
// fonts: the caret goes to the offset, as typed, of the letter under the tap, though the line is
// drawn joined and in visual order.
#include <gtest/gtest.h>

#include "../ui/UiFixture.hpp"
#include "base/text/Utf8.hpp"
#include "engine/locale/RightToLeftText.hpp"
#include "engine/sdl/SdlTextRasterizer.hpp"
#include "engine/ui/FontTextRenderer.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Text.hpp"

namespace engine::test {
namespace {

// A label that stores what it is given in display form, as the game's Arabic texts do.
class DisplayFormText : public Text {
public:
    void SetText(std::string value) override { Text::SetText(RightToLeftText::DisplayForm(value)); }
};

class InputFieldShapedTextTest : public UiFixture {
protected:
    void SetUp() override {
        std::string error;
        std::shared_ptr<TextRasterizer> fonts = SdlTextRasterizer::Create(error);
        ASSERT_TRUE(fonts) << error;
        renderer = std::make_shared<FontTextRenderer>(fonts);
        runtime.services().Install<ITextRenderer>(std::shared_ptr<ITextRenderer>(renderer));
        Object& canvas = MakeCanvas();
        // The field's box is 400×40 at (100, 100); the label is its left 360 units, aligned right
        // as a right-to-left line is.
        Object& box = MakeRect(canvas, "Field", {100, 100, 400, 40});
        box.AddComponent<Image>();
        label = Make<DisplayFormText>(box, "Text", {0, 0, 360, 40});
        label->fontSize = 24;
        label->alignment = TextAnchor::MiddleRight;
        field = box.AddComponent<InputField>();
        field->textComponent = label;
        Step();
    }
    void TearDown() override {
        if (field) field->DeactivateInputField();
    }

    // The screen x of the drawn line's glyph `glyph` at `fraction` of its width from its left.
    float GlyphX(std::size_t glyph, float fraction) {
        const std::u32string drawn = base::Utf8::Decode(label->text());
        TextSettings settings = label->SettingsAt(1);
        settings.wrapWidth = 0;
        // The renderer leaves a line's trailing spaces out of its width: a mark after them keeps them.
        const auto width = [&](std::size_t glyphs) {
            const std::string marked = base::Utf8::Encode(drawn.substr(0, glyphs)) + "|";
            return renderer->Measure(marked, settings).x - renderer->Measure(marked + "|", settings).x +
                   renderer->Measure(marked, settings).x;
        };
        const float lineLeft = 100 + 360 - width(drawn.size());
        return lineLeft + width(glyph) + fraction * (width(glyph + 1) - width(glyph));
    }

    std::size_t TapAt(float x) {
        Tap({x, 120});
        return field->caretPosition();
    }

    std::shared_ptr<FontTextRenderer> renderer;
    DisplayFormText* label = nullptr;
    InputField* field = nullptr;
};

TEST_F(InputFieldShapedTextTest, ATapPutsTheCaretAtTheTypedOffsetOfTheLetterUnderIt) {
    // Typed: seen 0-2, lam 2-4, alef 4-6, meem 6-8, space 8-9, "4" 9-10, "2" 10-11. Drawn from
    // the left: "4", "2", the space, meem, the lam-alef ligature, seen.
    field->SetText("\u0633\u0644\u0627\u0645 42");
    Step();
    ASSERT_EQ(base::Utf8::Decode(label->text()), U"42 \uFEE1\uFEFC\uFEB3");
    struct Case {
        const char* where;
        std::size_t glyph;
        float fraction;
        std::size_t offset;
    };
    const Case cases[] = {
        {"the left of the 4: before it", 0, 0.25f, 9},
        {"the right of the 4: after it", 0, 0.75f, 10},
        {"the right of the 2: after it, the end", 1, 0.75f, 11},
        {"the left of the space (read right to left): after it", 2, 0.25f, 9},
        {"the right of the space: before it", 2, 0.75f, 8},
        {"the left of meem: after it", 3, 0.25f, 8},
        {"the right of meem: before it", 3, 0.75f, 6},
        {"the ligature's right end, lam's right half: before lam", 4, 0.9f, 2},
        {"lam's left half: after lam", 4, 0.6f, 4},
        {"alef's right half: before alef", 4, 0.4f, 4},
        {"the ligature's left end: after alef", 4, 0.1f, 6},
        {"the left of seen: after it", 5, 0.25f, 2},
        {"the right of seen: the start", 5, 0.75f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(TapAt(GlyphX(c.glyph, c.fraction)), c.offset);
    }
    // Past the line's visual end (its left: it reads right to left) the logical end; before its
    // visual start, the start.
    EXPECT_EQ(TapAt(GlyphX(0, 0) - 30), 11u);
    EXPECT_EQ(TapAt(GlyphX(5, 1) + 2), 0u);
    // The caret drawn after a tap stands where the tap put it: after meem, at meem's left edge.
    TapAt(GlyphX(3, 0.25f));
    EXPECT_NEAR(label->CaretRect(field->text(), field->caretPosition(), 1).x + 100, GlyphX(3, 0), 0.01);
}

}  // namespace
}  // namespace engine::test
