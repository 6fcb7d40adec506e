#pragma once
// The size of the screen (the window's drawable area, or the offscreen frame) in pixels: what
// canvases scale against and what UI geometry is laid out in. Where the runtime has a render
// system, the UI copies its screen size here at every Layout phase (the host sets the renderer's
// size when the window opens or is resized, or to the capture size); tests without a renderer
// set it directly.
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
