#pragma once
// The UI events a component receives by implementing the matching interface. The event system
// finds handlers on the components of the object under the pointer (or of its nearest ancestor
// that has one) and calls every enabled one on that object.
//
//   class Knob : public engine::Component, public engine::IDragHandler {
//       void OnDrag(engine::PointerEventData& data) override { ... }
//   };
//
// Order for a tap: enter, down, up, click, and for a finger exit; for a drag: down, begin drag
// (once the pointer moved past the drag threshold), drag each frame it moves, up, (click when it
// is released on the pressed object), drop on the object under it, end drag.
#include "engine/ui/PointerEventData.hpp"

namespace engine {

class IPointerEnterHandler {
public:
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;

protected:
    ~IPointerEnterHandler() = default;
};

class IPointerExitHandler {
public:
    virtual void OnPointerExit(PointerEventData& eventData) = 0;

protected:
    ~IPointerExitHandler() = default;
};

class IPointerDownHandler {
public:
    virtual void OnPointerDown(PointerEventData& eventData) = 0;

protected:
    ~IPointerDownHandler() = default;
};

class IPointerUpHandler {
public:
    virtual void OnPointerUp(PointerEventData& eventData) = 0;

protected:
    ~IPointerUpHandler() = default;
};

class IPointerClickHandler {
public:
    virtual void OnPointerClick(PointerEventData& eventData) = 0;

protected:
    ~IPointerClickHandler() = default;
};

class IBeginDragHandler {
public:
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;

protected:
    ~IBeginDragHandler() = default;
};

class IDragHandler {
public:
    virtual void OnDrag(PointerEventData& eventData) = 0;

protected:
    ~IDragHandler() = default;
};

class IEndDragHandler {
public:
    virtual void OnEndDrag(PointerEventData& eventData) = 0;

protected:
    ~IEndDragHandler() = default;
};

class IDropHandler {
public:
    virtual void OnDrop(PointerEventData& eventData) = 0;

protected:
    ~IDropHandler() = default;
};

// Selection: the one object that keyboard input goes to (a focused input field).
class ISelectHandler {
public:
    virtual void OnSelect(BaseEventData& eventData) = 0;

protected:
    ~ISelectHandler() = default;
};

class IDeselectHandler {
public:
    virtual void OnDeselect(BaseEventData& eventData) = 0;

protected:
    ~IDeselectHandler() = default;
};

}  // namespace engine
