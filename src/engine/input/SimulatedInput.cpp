/*
 * Turns scripted finger, mouse and keyboard actions into raw events queued on an InputSystem,
 * which become visible only after its next update. The last finger and mouse positions are
 * remembered here so a release can omit its own.
 */
#include "engine/input/SimulatedInput.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/input/InputSystem.hpp"

namespace engine {

// Only a pointer is kept, so the input system must outlive this object.
SimulatedInput::SimulatedInput(Runtime& runtime) : target_(&runtime.input()) {}

void SimulatedInput::TouchBegin(int fingerId, glm::vec2 position) {
    fingers_[fingerId] = position;
    target_->FeedTouchDown(fingerId, position);
}
void SimulatedInput::TouchMove(int fingerId, glm::vec2 position) {
    fingers_[fingerId] = position;
    target_->FeedTouchMove(fingerId, position);
}
// Lifts where the finger last was.
void SimulatedInput::TouchEnd(int fingerId) { TouchEnd(fingerId, fingers_[fingerId]); }
void SimulatedInput::TouchEnd(int fingerId, glm::vec2 position) {
    // The position arrived by value, so erasing the entry it may have come from is harmless.
    fingers_.erase(fingerId);
    target_->FeedTouchUp(fingerId, position);
}
void SimulatedInput::TouchCancel(int fingerId) {
    fingers_.erase(fingerId);
    target_->FeedTouchCancel(fingerId);
}

void SimulatedInput::MouseDown(glm::vec2 position, int button) {
    last_ = position;
    target_->FeedMouseDown(button, position);
}
// Releases at the last MouseDown or MouseMove position, or (0, 0) before either; touches don't
// change it.
void SimulatedInput::MouseUp(int button) { target_->FeedMouseUp(button, last_); }
void SimulatedInput::MouseMove(glm::vec2 position) {
    last_ = position;
    target_->FeedMouseMove(position);
}
void SimulatedInput::Click(glm::vec2 position, int button) {
    MouseDown(position, button);
    MouseUp(button);
}

void SimulatedInput::KeyDown(Key key) { target_->keyboard().FeedKeyDown(key); }
void SimulatedInput::KeyUp(Key key) { target_->keyboard().FeedKeyUp(key); }
void SimulatedInput::PressKey(Key key) {
    KeyDown(key);
    KeyUp(key);
}
void SimulatedInput::RepeatKey(Key key) { target_->keyboard().FeedKeyRepeat(key); }
void SimulatedInput::Type(const std::string& utf8) { target_->keyboard().FeedText(utf8); }
// Before an update, a second Compose replaces the first, whereas Type appends: "a" then "b" gives
// "ab".
void SimulatedInput::Compose(const std::string& utf8, int cursor) {
    target_->keyboard().FeedComposition({utf8, cursor});
}

}  // namespace engine
