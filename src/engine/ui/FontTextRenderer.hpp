#pragma once
// The UI's text renderer where pictures are made: the render layer's text layout and rasterizer
// (SDL_ttf over the packaged fonts in a window or a capture), so a UI text shows its real glyphs
// in every script, its runs split by which font has each glyph. Each block is one texture of white
// glyphs, tinted by the vertex colour when drawn.
//
//   auto rasterizer = runtime.services().Shared<engine::TextRasterizer>();
//   runtime.services().Install<engine::ITextRenderer>(std::make_shared<engine::FontTextRenderer>(rasterizer));
//
// CJK characters take the Japanese forms when the language is "ja": the renderer's own `language`
// when set, else the localization's current language.
#include <memory>
#include <string>

#include "engine/render/TextLayout.hpp"
#include "engine/render/TextRasterizer.hpp"
#include "engine/ui/ITextRenderer.hpp"

namespace engine {

class FontTextRenderer : public ITextRenderer {
public:
    explicit FontTextRenderer(std::shared_ptr<TextRasterizer> rasterizer) : rasterizer_(std::move(rasterizer)) {}

    // Empty: follow the localization's current language.
    std::string language;

    glm::vec2 Measure(std::string_view text, const TextSettings& settings) override;
    TextBlock Render(std::string_view text, const TextSettings& settings) override;

    // The layout style of a text's settings.
    TextStyle StyleOf(const TextSettings& settings) const;

private:
    // An empty text is one line high, as tall as a line of the style's fonts.
    float EmptyLineHeight(const TextStyle& style);

    std::shared_ptr<TextRasterizer> rasterizer_;
};

}  // namespace engine
