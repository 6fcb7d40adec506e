#pragma once
// Where one graphic draws this frame: the mapping of its local space to the screen, and what its
// canvas and groups contribute (scale, alpha, sorting order). The UI system makes one for every
// visible graphic; graphics use it to place their triangles and to test hits.
#include <glm/glm.hpp>

namespace engine {

struct UiDrawContext {
    glm::mat4 localToScreen{1.0f};  // local units to screen pixels, bottom-left origin
    float screenHeight = 0;
    float scaleFactor = 1;  // the canvas's scale: local units to pixels
    float alpha = 1;        // product of the enclosing groups' alpha
    int sortingOrder = 0;   // of the canvas

    // A local point in screen pixels, bottom-left origin (as touches are).
    glm::vec2 ToScreen(glm::vec2 local) const {
        const glm::vec4 p = localToScreen * glm::vec4(local, 0.0f, 1.0f);
        return {p.x, p.y};
    }
    // A local point in window pixels, top-left origin (as draw lists are).
    glm::vec2 ToWindow(glm::vec2 local) const {
        const glm::vec2 p = ToScreen(local);
        return {p.x, screenHeight - p.y};
    }
};

}  // namespace engine
