#pragma once
// Turns a string into a picture of its glyphs: white, with the glyphs' coverage in alpha, so one
// picture serves every colour (the drawer tints it with its vertex colour). The runtime's
// rasterizer is a service: the SDL one (Noto Sans CJK and DejaVu Sans through SDL_ttf) where a
// window or capture is made, else a placeholder that measures like a font but draws nothing.
//
//   auto& text = runtime.services().Get<engine::TextRasterizer>();
//   engine::RasterizedText picture = text.Rasterize("윷놀이", {.size = 32});
//   auto texture = engine::Texture::Create("label", std::move(picture.bitmap));
#include <memory>
#include <string_view>
#include <vector>

#include "engine/image/Bitmap.hpp"
#include "engine/render/TextLayout.hpp"

namespace engine {

struct RasterizedText {
    Bitmap bitmap;  // layout.width × layout.height; empty for empty text
    TextLayout layout;
};

class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;

    virtual TextLayout Measure(std::string_view utf8, const TextStyle& style) = 0;
    virtual RasterizedText Rasterize(std::string_view utf8, const TextStyle& style) = 0;
    // The code points of `utf8` that no font has a glyph for (drawn as boxes); empty when all can be drawn.
    std::vector<char32_t> MissingGlyphs(std::string_view utf8, const TextStyle& style = {}) {
        return Measure(utf8, style).missing;
    }

    static std::unique_ptr<TextRasterizer> CreateDefault();
};

// Measures as a font of the style's size would (Latin about half as wide as high, CJK and Hangul
// square) and draws nothing: for headless runs and tests that need sizes, not pictures.
class PlaceholderTextRasterizer : public TextRasterizer {
public:
    TextLayout Measure(std::string_view utf8, const TextStyle& style) override;
    RasterizedText Rasterize(std::string_view utf8, const TextStyle& style) override;
};

}  // namespace engine
