/*
 * Answers input queries by fetching the current Runtime afresh on each call and forwarding to its
 * InputSystem, or to that system's keyboard for keys and text. With no current Runtime the answers
 * are neutral: zero touches, false, a zero position, empty text.
 */
#include "engine/input/Input.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/input/InputSystem.hpp"

namespace engine {

namespace {
InputSystem* System() {
    Runtime* r = Runtime::Current();
    return r ? &r->input() : nullptr;
}
}  // namespace

int Input::touchCount() {
    auto* s = System();
    return s ? s->touchCount() : 0;
}
Touch Input::GetTouch(int index) {
    auto* s = System();
    // The default Touch has phase Began, so the phase alone cannot tell a missing touch from a new
    // one; compare the index with touchCount() first.
    return s ? s->GetTouch(index) : Touch{};
}
bool Input::GetMouseButton(int button) {
    auto* s = System();
    return s && s->GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    auto* s = System();
    return s && s->GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    auto* s = System();
    return s && s->GetMouseButtonUp(button);
}
glm::vec2 Input::mousePosition() {
    auto* s = System();
    return s ? s->mousePosition() : glm::vec2(0.0f);
}
bool Input::GetKey(Key key) {
    auto* s = System();
    return s && s->keyboard().GetKey(key);
}
bool Input::GetKeyDown(Key key) {
    auto* s = System();
    return s && s->keyboard().GetKeyDown(key);
}
bool Input::GetKeyUp(Key key) {
    auto* s = System();
    return s && s->keyboard().GetKeyUp(key);
}
std::string Input::inputString() {
    auto* s = System();
    return s ? s->keyboard().inputString() : std::string();
}
Composition Input::composition() {
    auto* s = System();
    return s ? s->keyboard().composition() : Composition{};
}

}  // namespace engine
