/*
 * Draws a round-ended plate with a rim, lettered with a multiplication sign and the count, and
 * keeps the sprite so that a count is drawn once. Picture measures the text first, since the
 * plate's size follows from it, then fills plate and rim through Inside and blends the lettering
 * on top. Without a runtime or rasterizer an undrawn count gives null, which is not stored, so a
 * later call tries again.
 */
#include "board/StackBadge.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Runtime.hpp"
#include "engine/image/Bitmap.hpp"
#include "engine/render/TextRasterizer.hpp"
#include "engine/render/Texture.hpp"

namespace yut {

namespace {

constexpr int kPadding = 7;
constexpr int kRim = 3;
constexpr engine::Bitmap::Rgba kPlate{42, 9, 7, 235};
constexpr engine::Bitmap::Rgba kRimColour{242, 169, 59, 255};
constexpr engine::Bitmap::Rgba kLettering{255, 243, 214, 255};

// Inside a rounded rectangle of `w` × `h` with corner radius `r`, inset by `inset`.
bool Inside(int x, int y, int w, int h, float r, int inset) {
    const float left = static_cast<float>(inset), right = static_cast<float>(w - inset);
    const float bottom = static_cast<float>(inset), top = static_cast<float>(h - inset);
    // Tests the pixel's centre, hence the half.
    const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
    if (px < left || px > right || py < bottom || py > top) return false;
    // The radius shrinks with the inset, which keeps the rim equally wide round the corners: 20
    // becomes 17 at an inset of 3.
    const float radius = std::max(0.0f, r - static_cast<float>(inset));
    // Finds the nearest point of the rectangle that joins the corner centres. The clamp needs
    // twice the radius to fit in both sides; Picture meets this with a radius of half the height
    // and a width no smaller than the height.
    const float cx = std::clamp(px, left + radius, right - radius);
    const float cy = std::clamp(py, bottom + radius, top - radius);
    return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius;
}

}  // namespace

engine::SpritePtr StackBadge::Picture(int count) {
    if (const auto found = pictures_.find(count); found != pictures_.end()) return found->second;
    engine::Runtime* runtime = engine::Runtime::Current();
    auto* rasterizer = runtime ? runtime->services().Find<engine::TextRasterizer>() : nullptr;
    if (!rasterizer) return nullptr;
    const std::string label = "\u00D7" + std::to_string(count);
    engine::TextStyle style;
    style.size = kTextSize;
    const engine::RasterizedText text = rasterizer->Rasterize(label, style);
    const int textWidth = static_cast<int>(std::ceil(text.layout.width));
    const int textHeight = static_cast<int>(std::ceil(text.layout.height));
    const int h = textHeight + 2 * kPadding;
    // Text 20 by 26 gives a height of 40 and a width of max(40, 38), a circle; text 30 wide gives
    // 48, a pill.
    const int w = std::max(h, textWidth + 2 * kPadding + 4);
    engine::Bitmap picture(w, h);
    const float radius = static_cast<float>(h) * 0.5f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The inner shape is tested first, as its pixels also lie within the outer one and
            // would otherwise all take the rim's colour.
            if (Inside(x, y, w, h, radius, kRim)) {
                picture.SetPixel(x, y, kPlate);
            } else if (Inside(x, y, w, h, radius, 0)) {
                picture.SetPixel(x, y, kRimColour);
            }
        }
    }
    // The lettering's coverage laid over the plate, centred.
    const int ox = (w - text.bitmap.width()) / 2, oy = (h - text.bitmap.height()) / 2;
    for (int y = 0; y < text.bitmap.height(); ++y) {
        for (int x = 0; x < text.bitmap.width(); ++x) {
            const int px = x + ox, py = y + oy;
            // The offsets are negative if the text's bitmap is larger than the plate; what sticks
            // out is cut off.
            if (px < 0 || py < 0 || px >= w || py >= h) continue;
            const float a = static_cast<float>(text.bitmap.GetPixel(x, y)[3]) / 255.0f;
            if (a <= 0.0f) continue;
            engine::Bitmap::Rgba under = picture.GetPixel(px, py);
            // Only the text's alpha is used, as a blend weight: alpha 51 is 0.2, so red over the
            // plate becomes 255 * 0.2 + 42 * 0.8 = 84.6, rounded to 85.
            for (int c = 0; c < 3; ++c) {
                under[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(std::lround(
                    kLettering[static_cast<std::size_t>(c)] * a + under[static_cast<std::size_t>(c)] * (1.0f - a)));
            }
            // Opacity can only rise: full lettering lifts the plate's 235 to 255, while faint
            // edges leave it at 235.
            under[3] = std::max(under[3], static_cast<std::uint8_t>(std::lround(255.0f * a)));
            picture.SetPixel(px, py, under);
        }
    }
    auto sprite =
        engine::Sprite::Create(engine::Texture::Create("stack_badge_" + std::to_string(count), std::move(picture)));
    pictures_[count] = sprite;
    return sprite;
}

}  // namespace yut
