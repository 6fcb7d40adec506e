#pragma once
// What a UI event handler is told. Pointer events carry a PointerEventData that lives as long as
// the pointer does (a finger from down to up, the mouse for good), so a handler sees the same
// object from OnPointerDown through OnEndDrag. Positions are screen pixels, bottom-left origin,
// as touches are.
//
//   void OnDrag(engine::PointerEventData& data) override { Move(data.delta); }
#include <glm/glm.hpp>

#include "engine/core/Ref.hpp"

namespace engine {

class Object;

// Data of events without a pointer (selection); the base of PointerEventData.
struct BaseEventData {
    virtual ~BaseEventData() = default;
};

enum class PointerButton { Left, Right, Middle };

struct PointerEventData : BaseEventData {
    // A finger's id (0 and up), or -1, -2, -3 for the mouse's left, right and middle buttons.
    int pointerId = -1;
    PointerButton button = PointerButton::Left;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};          // movement since the last frame
    glm::vec2 pressPosition{0.0f};  // where the pointer went down
    bool dragging = false;
    // False once the press turned into a drag of another object: no click on release.
    bool eligibleForClick = false;
    int clickCount = 0;       // presses in quick succession on the same object, this one included
    double clickTime = -1e9;  // frame time of the last press

    Ref<Object> pointerEnter;     // the top object under the pointer (a raycast target)
    Ref<Object> pointerPress;     // the object that took the press (down, or click, handler)
    Ref<Object> rawPointerPress;  // the top object under the pointer when it went down
    Ref<Object> pointerDrag;      // the object being dragged
};

}  // namespace engine
