/*
 * Fits the game area into the drawable and maps window points into it by scaling to drawable
 * pixels, shifting by the area's corner and flipping y.
 */
#include "engine/render/Letterbox.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox::Letterbox(glm::ivec2 windowSize, glm::ivec2 drawableSize, float aspect) {
    const int dw = std::max(1, drawableSize.x);
    const int dh = std::max(1, drawableSize.y);
    // Catches zero, negative and NaN; the drawable's own aspect leaves no bars.
    if (!(aspect > 0)) aspect = static_cast<float>(dw) / static_cast<float>(dh);
    int w = dw;
    int h = static_cast<int>(std::lround(static_cast<float>(dw) / aspect));
    // Full width is tried first. At aspect 2, a 3000x1000 drawable would need height 1500, so it
    // becomes 2000x1000 at x = 500.
    if (h > dh) {
        h = dh;
        w = std::min(dw, static_cast<int>(std::lround(static_cast<float>(dh) * aspect)));
    }
    window_ = glm::max(windowSize, glm::ivec2(1));
    area_ = {(dw - w) / 2, (dh - h) / 2, std::max(1, w), std::max(1, h)};
    scale_ = {static_cast<float>(dw) / static_cast<float>(std::max(1, windowSize.x)),
              static_cast<float>(dh) / static_cast<float>(std::max(1, windowSize.y))};
}

glm::vec2 Letterbox::WindowToScreen(glm::vec2 window) const {
    const glm::vec2 drawable = window * scale_;
    // The area's bottom edge maps to y = 0; points on the bars fall outside the area's size.
    return {drawable.x - static_cast<float>(area_.x), static_cast<float>(area_.y + area_.height) - drawable.y};
}

bool Letterbox::Contains(glm::vec2 window) const {
    const glm::vec2 s = WindowToScreen(window);
    return s.x >= 0 && s.y >= 0 && s.x < static_cast<float>(area_.width) && s.y < static_cast<float>(area_.height);
}

}  // namespace engine
