/*
 * Measures text with a made-up font whose sizes follow from the font size alone, and lays it out
 * with the same LayOutText that real fonts use. Rasterize adds a bitmap of the measured size and
 * draws no glyphs into it.
 */
#include "engine/render/TextRasterizer.hpp"

#include "base/text/Utf8.hpp"

namespace engine {

namespace {

class PlaceholderFont : public FontMeasure {
public:
    explicit PlaceholderFont(float size) : size_(size) {}
    int fontCount() const override { return 1; }
    bool Provides(int, char32_t) const override { return true; }
    float Advance(int, std::string_view utf8) override {
        float width = 0;
        // At size 20, "Yut" is 3 * 11 = 33 wide and three Hangul syllables are 60.
        for (char32_t cp : base::Utf8::Decode(utf8)) width += cp >= 0x1100 ? size_ : size_ * 0.55f;
        return width;
    }
    FontLineMetrics Metrics(int) const override { return {size_ * 0.9f, size_ * 0.25f, size_ * 1.2f}; }

private:
    float size_;
};

}  // namespace

std::unique_ptr<TextRasterizer> TextRasterizer::CreateDefault() {
    return std::make_unique<PlaceholderTextRasterizer>();
}

TextLayout PlaceholderTextRasterizer::Measure(std::string_view utf8, const TextStyle& style) {
    PlaceholderFont font(style.size);
    return LayOutText(utf8, style, font);
}

RasterizedText PlaceholderTextRasterizer::Rasterize(std::string_view utf8, const TextStyle& style) {
    RasterizedText text;
    text.layout = Measure(utf8, style);
    // The layout has already rounded both sizes up, so the casts cut nothing off.
    text.bitmap = Bitmap(static_cast<int>(text.layout.width), static_cast<int>(text.layout.height));
    return text;
}

}  // namespace engine
