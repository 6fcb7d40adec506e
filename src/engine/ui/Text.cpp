#include "engine/ui/Text.hpp"

#include <cmath>

#include "base/text/Utf8.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/UiDrawList.hpp"

namespace engine {

namespace {
ITextRenderer& Renderer() { return Service<ITextRenderer>(); }
}  // namespace

void Text::SetText(std::string value) { text_ = std::move(value); }

TextSettings Text::SettingsAt(float scaleFactor) const {
    TextSettings settings;
    settings.font = font;
    settings.pixelSize = static_cast<float>(fontSize) * scaleFactor;
    settings.alignment = HorizontalOf(alignment);
    settings.lineSpacing = lineSpacing;
    const RectTransform* rt = rectTransform();
    if (horizontalOverflow == HorizontalWrapMode::Wrap && rt)
        settings.wrapWidth = std::max(1.0f, rt->rect().width * scaleFactor);
    return settings;
}

glm::vec2 Text::PreferredSize(float scaleFactor) const {
    return Renderer().Measure(text_, SettingsAt(scaleFactor)) / scaleFactor;
}

glm::vec2 Text::BlockOrigin(glm::vec2 blockSize) const {
    const Rect r = rectTransform()->rect();
    glm::vec2 origin{r.x, r.y};
    switch (HorizontalOf(alignment)) {
        case HorizontalAlignment::Left: break;
        case HorizontalAlignment::Center: origin.x += (r.width - blockSize.x) / 2; break;
        case HorizontalAlignment::Right: origin.x += r.width - blockSize.x; break;
    }
    switch (VerticalOf(alignment)) {
        case VerticalAlignment::Upper: origin.y += r.height - blockSize.y; break;
        case VerticalAlignment::Middle: origin.y += (r.height - blockSize.y) / 2; break;
        case VerticalAlignment::Lower: break;
    }
    return origin;
}

Rect Text::CaretRect(std::string_view shown, std::size_t offset, float scaleFactor) const {
    if (!rectTransform()) return {};
    TextSettings settings = SettingsAt(scaleFactor);
    settings.wrapWidth = 0;
    ITextRenderer& renderer = Renderer();
    const glm::vec2 whole = renderer.Measure(shown, settings) / scaleFactor;
    const float before = renderer.Measure(shown.substr(0, std::min(offset, shown.size())), settings).x / scaleFactor;
    const glm::vec2 origin = BlockOrigin(whole);
    return {origin.x + before, origin.y, 0, whole.y};
}

std::size_t Text::OffsetAt(std::string_view shown, float localX, float scaleFactor) const {
    std::size_t best = 0;
    float bestDistance = std::abs(CaretRect(shown, 0, scaleFactor).x - localX);
    for (std::size_t i = base::Utf8::Next(shown, 0); i > 0; i = base::Utf8::Next(shown, i)) {
        const float distance = std::abs(CaretRect(shown, i, scaleFactor).x - localX);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
        if (i >= shown.size()) break;
    }
    return best;
}

const TextBlock& Text::Block(float scaleFactor) {
    const TextSettings settings = SettingsAt(scaleFactor);
    // A text renderer installed later (the host's fonts) draws the block again.
    ITextRenderer& renderer = Renderer();
    if (!cacheValid_ || cachedText_ != text_ || !(cachedSettings_ == settings) || cachedRenderer_ != &renderer) {
        cachedBlock_ = renderer.Render(text_, settings);
        cachedRenderer_ = &renderer;
        cachedText_ = text_;
        cachedSettings_ = settings;
        cacheValid_ = true;
    }
    return cachedBlock_;
}

void Text::PopulateMesh(UiDrawList& list, const UiDrawContext& context) {
    if (!rectTransform() || text_.empty() || !(context.scaleFactor > 0)) return;
    const TextBlock& block = Block(context.scaleFactor);
    const glm::vec2 size = block.size / context.scaleFactor;
    if (!(size.x > 0 && size.y > 0)) return;
    const glm::vec2 origin = BlockOrigin(size);
    const glm::vec4 c = VertexColor(context);
    list.Begin(UiDrawKind::Text, this, block.texture, material.get(), text_, context.sortingOrder);
    const int a = list.AddVertex(context.ToWindow(origin), c, {0, 1});
    const int b = list.AddVertex(context.ToWindow({origin.x + size.x, origin.y}), c, {1, 1});
    const int d = list.AddVertex(context.ToWindow(origin + size), c, {1, 0});
    const int e = list.AddVertex(context.ToWindow({origin.x, origin.y + size.y}), c, {0, 0});
    list.AddQuad(a, b, d, e);
    list.End();
}

}  // namespace engine
