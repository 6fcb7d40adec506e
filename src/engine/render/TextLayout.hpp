#pragma once
// Laying text out in lines across several fonts, with no font library in sight: each code point
// goes to the first font (in priority order) that has a glyph for it, spaces and punctuation stay
// in the font of the text around them, and runs of one font are measured whole. Lines break at
// '\n', and with a wrap width also after spaces and between CJK characters (never before closing
// punctuation); a word wider than the wrap width is broken between characters. Lines are aligned
// within the wrap width, or within the widest line when nothing wraps.
//
//   engine::TextLayout layout = engine::LayOutText("윷놀이 Yut", style, fonts);
//   for (const engine::TextRun& run : layout.runs) draw(run.font, run.text, run.x, run.baseline);
//
// Right-to-left text arrives already in display order (the localization's display form), so the
// layout is left to right throughout.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TextAlignment { Left, Center, Right };

struct TextStyle {
    float size = 24;  // font size in pixels
    TextAlignment alignment = TextAlignment::Left;
    float wrapWidth = 0;  // pixels; 0: lines break only at '\n'
    float lineSpacing = 1;
    std::string language;  // "ja" shows CJK characters in their Japanese forms, anything else in Korean ones
};

struct FontLineMetrics {
    float ascent = 0;    // baseline below the top of a line of this font
    float descent = 0;   // bottom below the baseline
    float lineSkip = 0;  // from one baseline to the next
};

// What the layout asks of the fonts at the style's size.
class FontMeasure {
public:
    virtual int fontCount() const = 0;
    virtual bool Provides(int font, char32_t codePoint) const = 0;
    virtual float Advance(int font, std::string_view utf8) = 0;
    virtual FontLineMetrics Metrics(int font) const = 0;

protected:
    ~FontMeasure() = default;
};

struct TextRun {
    int font = 0;
    std::string text;    // UTF-8
    float x = 0;         // left edge within the laid-out box
    float baseline = 0;  // from the top of the box
    float width = 0;
};

struct TextLayout {
    std::vector<TextRun> runs;
    float width = 0;
    float height = 0;
    int lineCount = 0;
    float ascent = 0;               // of the first line
    std::vector<char32_t> missing;  // code points no font has a glyph for, in order of appearance
};

TextLayout LayOutText(std::string_view utf8, const TextStyle& style, FontMeasure& fonts);

}  // namespace engine
