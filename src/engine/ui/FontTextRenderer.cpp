/*
 * Turns a text and its settings into a size or a drawable block through the shared rasterizer.
 * Measure and Render both build their style with StyleOf, so a measured size and a rendered
 * picture follow the same wrap width, line spacing and language. Empty text is answered before
 * Rasterize is reached, with zero width and the height of one line.
 */
#include "engine/ui/FontTextRenderer.hpp"

#include "engine/locale/Localization.hpp"

namespace engine {

namespace {

TextAlignment AlignmentOf(HorizontalAlignment alignment) {
    switch (alignment) {
        case HorizontalAlignment::Left: return TextAlignment::Left;
        case HorizontalAlignment::Center: return TextAlignment::Center;
        case HorizontalAlignment::Right: return TextAlignment::Right;
    }
    return TextAlignment::Left;
}

}  // namespace

TextStyle FontTextRenderer::StyleOf(const TextSettings& settings) const {
    TextStyle style;
    style.size = settings.pixelSize;
    style.alignment = AlignmentOf(settings.alignment);
    style.wrapWidth = settings.wrapWidth;
    style.lineSpacing = settings.lineSpacing;
    // Looked up on each call while the field is empty, so a language switch takes effect with the
    // next text measured or rendered.
    style.language = language.empty() ? Localization::CurrentLanguageCode() : language;
    return style;
}

// A space is measured in place of the empty text to get the height of one line in this style.
float FontTextRenderer::EmptyLineHeight(const TextStyle& style) { return rasterizer_->Measure(" ", style).height; }

glm::vec2 FontTextRenderer::Measure(std::string_view text, const TextSettings& settings) {
    const TextStyle style = StyleOf(settings);
    if (text.empty()) return {0.0f, EmptyLineHeight(style)};
    const TextLayout layout = rasterizer_->Measure(text, style);
    return {layout.width, layout.height};
}

TextBlock FontTextRenderer::Render(std::string_view text, const TextSettings& settings) {
    const TextStyle style = StyleOf(settings);
    TextBlock block;
    if (text.empty()) {
        block.size = {0.0f, EmptyLineHeight(style)};
        block.lineCount = 1;
        return block;
    }
    RasterizedText picture = rasterizer_->Rasterize(text, style);
    block.lineCount = picture.layout.lineCount;
    // The block is the picture's size, so its texture maps onto it pixel for pixel.
    block.size = {static_cast<float>(picture.bitmap.width()), static_cast<float>(picture.bitmap.height())};
    // A picture without area leaves the texture null, with size and lineCount still set. The
    // bitmap is moved away here, so its width and height have to be read before this.
    if (picture.bitmap.width() > 0 && picture.bitmap.height() > 0)
        block.texture = Texture::Create(std::string(text), std::move(picture.bitmap));
    return block;
}

}  // namespace engine
