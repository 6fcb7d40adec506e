#pragma once
// The size of the screen (the window's drawable area, or the offscreen frame) in pixels: what
// canvases scale against and what UI geometry is laid out in. The host sets it when the window
// opens or is resized; tests set it directly.
//
//   engine::Service<engine::ScreenSize>().Set(1920, 1080);
//   glm::vec2 screen = engine::ScreenSize::Current();
#include <glm/glm.hpp>

namespace engine {

class ScreenSize {
public:
    int width = 1280;
    int height = 720;

    void Set(int w, int h) {
        width = w;
        height = h;
    }
    glm::vec2 size() const { return {static_cast<float>(width), static_cast<float>(height)}; }

    // The running runtime's screen size.
    static glm::vec2 Current();
};

}  // namespace engine
