/*
 * Queues raw touch and mouse events and turns them into state that holds still for a frame. The
 * Feed methods only append to raw_; Update() clears last frame's edges, then drains the queue
 * through Apply(), which changes the touches and buttons or refuses an event. Refused events go
 * back into raw_ for the next Update(), so quick changes are spread over frames instead of being
 * lost. The getters only read the result.
 */
#include "engine/input/InputSystem.hpp"

#include <algorithm>

namespace engine {

namespace {
const Touch kNoTouch{};
}

void InputSystem::FeedTouchDown(int fingerId, glm::vec2 position) {
    raw_.push_back({Kind::TouchDown, fingerId, position});
}
void InputSystem::FeedTouchMove(int fingerId, glm::vec2 position) {
    raw_.push_back({Kind::TouchMove, fingerId, position});
}
void InputSystem::FeedTouchUp(int fingerId, glm::vec2 position) { raw_.push_back({Kind::TouchUp, fingerId, position}); }
void InputSystem::FeedTouchCancel(int fingerId) { raw_.push_back({Kind::TouchCancel, fingerId, {}}); }
void InputSystem::FeedMouseDown(int button, glm::vec2 position) { raw_.push_back({Kind::MouseDown, button, position}); }
void InputSystem::FeedMouseUp(int button, glm::vec2 position) { raw_.push_back({Kind::MouseUp, button, position}); }
void InputSystem::FeedMouseMove(glm::vec2 position) { raw_.push_back({Kind::MouseMove, 0, position}); }

// The pointer leads into touches_, so it holds only until a touch is added or erased.
Touch* InputSystem::FindTouch(int fingerId) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
    return it == touches_.end() ? nullptr : &*it;
}

void InputSystem::Update() {
    // Lifted touches have had their one visible frame. Erasing them before the queue is drained
    // lets a waiting TouchDown of the same finger start a new touch.
    std::erase_if(touches_,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    for (auto& b : buttons_) b.down = b.up = false;

    // Events that must wait for the next frame; a member, so a steady frame allocates nothing.
    std::deque<RawEvent>& waiting = waiting_;
    waiting.clear();
    while (!raw_.empty()) {
        RawEvent e = raw_.front();
        raw_.pop_front();
        // Once one event waits, later events of the same finger or button wait behind it.
        const bool blocked = std::any_of(waiting.begin(), waiting.end(), [&](const RawEvent& w) {
            // Relies on the touch kinds standing first in Kind. Finger 0 and button 0 share an id
            // but must not hold each other up. A mouse move waits behind any waiting mouse event,
            // whatever its button.
            const bool wTouch = w.kind <= Kind::TouchCancel;
            const bool eTouch = e.kind <= Kind::TouchCancel;
            return wTouch == eTouch && (w.id == e.id || e.kind == Kind::MouseMove);
        });
        if (blocked || !Apply(e)) waiting.push_back(e);
    }
    // The waiting events become the head of the queue, so they are applied before anything fed
    // later.
    raw_.swap(waiting);
    keyboard_.Update();
}

bool InputSystem::Apply(const RawEvent& e) {
    switch (e.kind) {
        case Kind::TouchDown: {
            if (Touch* t = FindTouch(e.id)) {
                // The finger lifted in this same update; its old touch must stay visible for the
                // frame, so the new press waits.
                if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
                return true;  // already down
            }
            touches_.push_back(Touch{e.id, TouchPhase::Began, e.position, {}});
            if (primaryFinger_ < 0) {
                primaryFinger_ = e.id;
                if (simulateMouseWithTouches) MouseEvent(Kind::MouseDown, 0, e.position);
            }
            return true;
        }
        case Kind::TouchMove: {
            Touch* t = FindTouch(e.id);
            if (!t) return true;
            if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
            // Moves add up within a frame: from x 10, moves to 13 and 20 give a delta of 3 + 7 =
            // 10.
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            // A touch that moves in its first frame stays Began, so readers do not miss its start.
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            if (e.id == primaryFinger_ && simulateMouseWithTouches) mousePosition_ = e.position;
            return true;
        }
        case Kind::TouchUp:
        case Kind::TouchCancel: {
            Touch* t = FindTouch(e.id);
            if (!t) return true;
            // Down and up fed together: the down makes the touch Began, the up is refused here,
            // and the next Update() makes it Stationary first, so the up then ends it.
            if (t->phase == TouchPhase::Began || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled)
                return false;
            t->phase = e.kind == Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            if (e.kind == Kind::TouchUp) {
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
            }
            if (e.id == primaryFinger_) {
                // Fingers still on the screen do not take over the mouse; the next finger to go
                // down does.
                primaryFinger_ = -1;
                // Uses the touch's own position because a cancel event carries none.
                if (simulateMouseWithTouches) MouseEvent(Kind::MouseUp, 0, t->position);
            }
            return true;
        }
        case Kind::MouseDown:
        case Kind::MouseUp: {
            // Returning true drops an event for an unknown button; false would requeue it forever.
            if (e.id < 0 || e.id >= kMouseButtons) return true;
            const ButtonState& b = buttons_[static_cast<std::size_t>(e.id)];
            // A press and its release in one frame: the release is seen next frame.
            if (e.kind == Kind::MouseUp && b.down) return false;
            if (e.kind == Kind::MouseDown && b.up) return false;
            MouseEvent(e.kind, e.id, e.position);
            return true;
        }
        case Kind::MouseMove: mousePosition_ = e.position; return true;
    }
    return true;
}

// The button must already be in range. The position is taken even when the button is already in
// the wanted state, but down and up are set only on a real change.
void InputSystem::MouseEvent(Kind kind, int button, glm::vec2 position) {
    ButtonState& b = buttons_[static_cast<std::size_t>(button)];
    mousePosition_ = position;
    if (kind == Kind::MouseDown && !b.held) {
        b.held = true;
        b.down = true;
    } else if (kind == Kind::MouseUp && b.held) {
        b.held = false;
        b.up = true;
    }
}

// The reference is good until the next Update(), which may erase or move touches.
const Touch& InputSystem::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) return kNoTouch;
    return touches_[static_cast<std::size_t>(index)];
}

bool InputSystem::GetMouseButton(int button) const {
    return button >= 0 && button < kMouseButtons && buttons_[static_cast<std::size_t>(button)].held;
}
bool InputSystem::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtons && buttons_[static_cast<std::size_t>(button)].down;
}
bool InputSystem::GetMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtons && buttons_[static_cast<std::size_t>(button)].up;
}

}  // namespace engine
