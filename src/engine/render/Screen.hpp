#pragma once
// The running screen, as components read it: the game area's size in pixels and its density.
//
//   glm::vec2 centre{Screen::width() / 2.0f, Screen::height() / 2.0f};
namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
};

}  // namespace engine
