#pragma once
// What lays text out and rasterises it for the UI: a backend (fonts with runs split by glyph
// coverage) in a window or offscreen, a recording one in tests and the headless mode (the
// default). A text is rendered as one block: its lines wrapped to `wrapWidth` and aligned within
// the block, white glyphs whose alpha is their coverage, tinted by the vertex colour when drawn,
// so a colour fade never rasterises again.
//
//   runtime.services().Install<engine::ITextRenderer>(std::make_unique<FontTextRenderer>(...));
//   auto& text = engine::Service<engine::ITextRenderer>();
//   engine::TextBlock block = text.Render("안녕 hello", settings);
//
// All sizes are pixels: a text on a canvas scaled by 1.5 asks for 1.5 × its font size.
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/Texture.hpp"
#include "engine/ui/TextAnchor.hpp"

namespace engine {

struct TextSettings {
    std::string font;      // family name; empty: the default face
    float pixelSize = 14;  // the font size in pixels
    float wrapWidth = 0;   // lines break before this width; 0: only at line breaks
    HorizontalAlignment alignment = HorizontalAlignment::Left;
    float lineSpacing = 1;
    friend bool operator==(const TextSettings&, const TextSettings&) = default;
};

struct TextBlock {
    TexturePtr texture;    // nullptr when nothing is drawn (an empty text, a recording renderer)
    glm::vec2 size{0.0f};  // pixels; an empty text is one line high
    int lineCount = 0;
};

class ITextRenderer {
public:
    virtual ~ITextRenderer() = default;
    // The block a text would fill, without rasterising.
    virtual glm::vec2 Measure(std::string_view text, const TextSettings& settings) = 0;
    virtual TextBlock Render(std::string_view text, const TextSettings& settings) = 0;

    // The recording renderer: the headless default until a backend installs its own.
    static std::unique_ptr<ITextRenderer> CreateDefault();
};

}  // namespace engine
