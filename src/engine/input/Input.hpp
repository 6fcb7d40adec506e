#pragma once
// This frame's input, as components read it (the running Runtime's InputSystem).
//
//   if (Input::GetMouseButtonDown(0)) BeginGauge();
//   for (int i = 0; i < Input::touchCount(); ++i) Handle(Input::GetTouch(i));
#include <glm/glm.hpp>

#include <string>

#include "engine/input/Keyboard.hpp"
#include "engine/input/Touch.hpp"

namespace engine {

class Input {
public:
    static int touchCount();
    // A default touch when the index is out of range.
    static Touch GetTouch(int index);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec2 mousePosition();
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    // Text committed since the last frame (UTF-8), and the text an input method is composing.
    static std::string inputString();
    static Composition composition();
};

}  // namespace engine
