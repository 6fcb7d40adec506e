#pragma once
// Drives the running Runtime's input from a test, as a finger or a mouse would. Events take effect
// at the next frame's input update.
//
//   SimulatedInput input(runtime);
//   input.TouchBegin(0, {100, 200});
//   runtime.Step(0.02);                 // touch 0 is Began, mouse button 0 went down
//   input.TouchEnd(0);
//   runtime.Step(0.02);                 // Ended, mouse button 0 went up
#include <map>
#include <string>

#include <glm/glm.hpp>

#include "engine/input/Keyboard.hpp"

namespace engine {

class InputSystem;
class Runtime;

class SimulatedInput {
public:
    explicit SimulatedInput(Runtime& runtime);
    explicit SimulatedInput(InputSystem& target) : target_(&target) {}

    void TouchBegin(int fingerId, glm::vec2 position);
    void TouchMove(int fingerId, glm::vec2 position);
    void TouchEnd(int fingerId);
    void TouchEnd(int fingerId, glm::vec2 position);
    void TouchCancel(int fingerId);

    void MouseDown(glm::vec2 position, int button = 0);
    void MouseUp(int button = 0);
    void MouseMove(glm::vec2 position);
    // Down and up (seen over two frames).
    void Click(glm::vec2 position, int button = 0);

    void KeyDown(Key key);
    void KeyUp(Key key);
    // Down and up (seen over two frames).
    void PressKey(Key key);
    // The platform repeating a held key.
    void RepeatKey(Key key);
    // Text as an input method commits it, and the text it is still composing.
    void Type(const std::string& utf8);
    void Compose(const std::string& utf8, int cursor);

private:
    InputSystem* target_;
    glm::vec2 last_{0.0f};
    std::map<int, glm::vec2> fingers_;
};

}  // namespace engine
