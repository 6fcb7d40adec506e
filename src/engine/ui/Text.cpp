/*
 * Lays a string out through the text renderer service, places the block in the rectangle and draws
 * it as one textured quad; the same placement answers where carets stand. The renderer works in
 * pixels, so sizes are multiplied by the canvas scale on the way in and divided by it on the way
 * back to local units. The block and the caret line are cached separately, and each cache compares
 * its inputs on use, so changing the text or a public field needs no invalidation call.
 */
#include "engine/ui/Text.hpp"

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
    // The minimum of one pixel matters because a wrap width of 0 means no wrapping: a collapsed
    // rectangle would otherwise lay its text out on one long line.
    if (horizontalOverflow == HorizontalWrapMode::Wrap && rt)
        settings.wrapWidth = std::max(1.0f, rt->rect().width * scaleFactor);
    return settings;
}

// The scale must not be zero. With wrapping on, the result depends on the rectangle's current
// width, so a narrower rectangle can give a taller size.
glm::vec2 Text::PreferredSize(float scaleFactor) const {
    return Renderer().Measure(text_, SettingsAt(scaleFactor)) / scaleFactor;
}

// Needs a rect transform; the public callers check for one first. Local y grows upward: in a
// rectangle at y 0 and 100 high, a block 30 high starts at 70 for Upper, 35 for Middle and 0 for
// Lower. A block 120 high with Upper starts at -20, so it spills out at the bottom.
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

// The returned reference points into the cache and lasts until a call with other inputs rebuilds
// it. Wrapping is turned off because carets are worked out for a single line.
const TextCarets& Text::CaretsOf(std::string_view shown, float scaleFactor, glm::vec2& origin, float& height) const {
    TextSettings settings = SettingsAt(scaleFactor);
    settings.wrapWidth = 0;
    ITextRenderer& renderer = Renderer();
    CaretCache& cache = caretCache_;
    // The scale is compared besides the settings because the cached widths are in local units:
    // font size 10 at scale 2 and 20 at scale 1 both give 20 pixels, yet their local widths differ
    // by half.
    if (!cache.carets || cache.shown != shown || cache.stored != text_ || !(cache.settings == settings) ||
        cache.renderer != &renderer || cache.scaleFactor != scaleFactor) {
        // A text that stores what it was given converted shows its display form.
        const bool displayForm = text_ != shown || TextCarets::HasRightToLeftLetter(shown);
        // The lambda captures locals by reference, which holds because TextCarets calls it only
        // during construction and doesn't keep it.
        cache.carets.emplace(shown, displayForm,
                             [&](std::string_view s) { return renderer.Measure(s, settings).x / scaleFactor; });
        cache.height = renderer.Measure(cache.carets->drawn(), settings).y / scaleFactor;
        cache.shown = std::string(shown);
        cache.stored = text_;
        cache.settings = settings;
        cache.renderer = &renderer;
        cache.scaleFactor = scaleFactor;
    }
    height = cache.height;
    origin = BlockOrigin({cache.carets->width(), height});
    return *cache.carets;
}

Rect Text::CaretRect(std::string_view shown, std::size_t offset, float scaleFactor) const {
    if (!rectTransform()) return {};
    glm::vec2 origin;
    float height = 0;
    const TextCarets& carets = CaretsOf(shown, scaleFactor, origin, height);
    return {origin.x + carets.CaretX(offset), origin.y, 0, height};
}

std::size_t Text::OffsetAt(std::string_view shown, float localX, float scaleFactor) const {
    if (!rectTransform()) return 0;
    glm::vec2 origin;
    float height = 0;
    // CaretsOf fills origin before the argument reads it, as C++17 evaluates the object of a call
    // before its arguments.
    return CaretsOf(shown, scaleFactor, origin, height).OffsetAt(localX - origin.x);
}

// The block stays in pixels. Scale and, when wrapping, rectangle width are part of the settings,
// so a change in either renders again; with Overflow a resize only moves the block.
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
    // Writing the test as not greater than zero also turns away NaN, and it protects the division
    // by the scale below.
    if (!rectTransform() || text_.empty() || !(context.scaleFactor > 0)) return;
    const TextBlock& block = Block(context.scaleFactor);
    const glm::vec2 size = block.size / context.scaleFactor;
    if (!(size.x > 0 && size.y > 0)) return;
    const glm::vec2 origin = BlockOrigin(size);
    const glm::vec4 c = VertexColor(context);
    list.Begin(UiDrawKind::Text, this, block.texture, material.get(), text_, context.sortingOrder);
    // The origin is the block's lower-left corner while texture coordinates start at the top, so
    // it gets v = 1 and the upper corners get v = 0. The four corners go around the quad, as
    // AddQuad requires.
    const int a = list.AddVertex(context.ToWindow(origin), c, {0, 1});
    const int b = list.AddVertex(context.ToWindow({origin.x + size.x, origin.y}), c, {1, 1});
    const int d = list.AddVertex(context.ToWindow(origin + size), c, {1, 0});
    const int e = list.AddVertex(context.ToWindow({origin.x, origin.y + size.y}), c, {0, 0});
    list.AddQuad(a, b, d, e);
    list.End();
}

}  // namespace engine
