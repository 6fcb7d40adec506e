#pragma once
// Fitting the game area into a window: the largest rectangle of the reference aspect centred in
// the drawable area (bars on the sides or above and below), and the mapping of window points
// (window coordinates, top-left origin, possibly fewer than the drawable's pixels on a high-density
// display) to screen points (game-area pixels, bottom-left origin).
//
//   engine::Letterbox box(windowSize, drawableSize, 16.0f / 9.0f);
//   render.SetScreenSize(box.area().width, box.area().height);
//   glm::vec2 touch = box.WindowToScreen({event.x, event.y});
#include <glm/glm.hpp>

#include "engine/render/RenderFrame.hpp"

namespace engine {

class Letterbox {
public:
    Letterbox() = default;
    Letterbox(glm::ivec2 windowSize, glm::ivec2 drawableSize, float aspect);

    // The game area in drawable pixels, top-left origin.
    const PixelRect& area() const { return area_; }
    // Drawable pixels per window coordinate.
    glm::vec2 pixelScale() const { return scale_; }
    glm::ivec2 windowSize() const { return window_; }
    glm::vec2 WindowToScreen(glm::vec2 window) const;
    // Whether a window point falls inside the game area (not on a bar).
    bool Contains(glm::vec2 window) const;

private:
    PixelRect area_;
    glm::vec2 scale_{1.0f};
    glm::ivec2 window_{1, 1};
};

}  // namespace engine
