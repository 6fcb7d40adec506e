#pragma once
// The per-frame input state. A source (SDL, or SimulatedInput in tests) feeds raw events at any
// time on the main thread; the runtime's input update turns them into this frame's touches and
// buttons, which stay the same for the whole frame:
//
//   - a touch is Began in the frame after it went down, Moved or Stationary while held, Ended or
//     Canceled for one frame after it lifted, then gone;
//   - a press and release that arrive in the same frame are seen over two frames (down, then up);
//   - the first finger down also drives mouse button 0 and the mouse position, as on a phone.
#include <array>
#include <deque>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Keyboard.hpp"
#include "engine/input/Touch.hpp"

namespace engine {

class InputSystem {
public:
    static constexpr int kMouseButtons = 3;

    // Raw events from the source.
    void FeedTouchDown(int fingerId, glm::vec2 position);
    void FeedTouchMove(int fingerId, glm::vec2 position);
    void FeedTouchUp(int fingerId, glm::vec2 position);
    void FeedTouchCancel(int fingerId);
    void FeedMouseDown(int button, glm::vec2 position);
    void FeedMouseUp(int button, glm::vec2 position);
    void FeedMouseMove(glm::vec2 position);

    // Builds this frame's state from the events fed since the last update.
    void Update();

    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    glm::vec2 mousePosition() const { return mousePosition_; }

    // When false, touches leave the mouse alone.
    bool simulateMouseWithTouches = true;

    // Keys and text: fed and read through the keyboard, updated with the rest.
    Keyboard& keyboard() { return keyboard_; }
    const Keyboard& keyboard() const { return keyboard_; }

private:
    enum class Kind { TouchDown, TouchMove, TouchUp, TouchCancel, MouseDown, MouseUp, MouseMove };
    struct RawEvent {
        Kind kind;
        int id;  // finger or button
        glm::vec2 position;
    };
    struct ButtonState {
        bool held = false;
        bool down = false;
        bool up = false;
    };

    Touch* FindTouch(int fingerId);
    // Applies one event; false when it must wait for the next frame.
    bool Apply(const RawEvent& e);
    void MouseEvent(Kind kind, int button, glm::vec2 position);

    std::deque<RawEvent> raw_;
    std::deque<RawEvent> waiting_;
    std::vector<Touch> touches_;
    std::array<ButtonState, kMouseButtons> buttons_{};
    glm::vec2 mousePosition_{0.0f};
    int primaryFinger_ = -1;
    Keyboard keyboard_;
};

}  // namespace engine
