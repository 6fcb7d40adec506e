#pragma once
// Turns this frame's touches and mouse into UI events, right after the input update (first in the
// Input phase), so components see the results in the same frame's Update. Each pointer goes to the top
// graphic under it that takes raycasts (canvases by sorting order, then drawing order: later
// siblings and children on top; a group with blocksRaycasts off lets the pointer through), and
// each event reaches the handler components of that object or of its nearest ancestor that has
// one (see EventHandlers.hpp for the order of events).
//
// Pointers: every finger (id = finger id; enter when it goes down, exit when it lifts), and, while
// no finger is down, the mouse (ids -1, -2, -3 for its buttons; only the left one hovers). A
// finger also moves the mouse; the mouse stays quiet where the last finger left it until it moves.
//
// World picks ask first whether the UI took the pointer:
//
//   if (Input::GetMouseButtonDown(0) && !engine::EventSystem::current()->IsPointerOverGameObject())
//       PickPlaceUnder(Input::mousePosition());
//
// The event system is a runtime service, made by the first canvas (or the first call to current()).
#include <map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/HookHandle.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/PointerEventData.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

class Canvas;
class Graphic;
class Object;
class Runtime;

struct RaycastResult {
    Object* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    int sortingOrder = 0;
    glm::vec2 screenPosition{0.0f};
};

class EventSystem {
public:
    // Processes pointers at `owner`'s Input phase; with nullptr only when asked.
    explicit EventSystem(Runtime* owner);
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The running runtime's event system (made on first use); nullptr outside a runtime.
    static EventSystem* current();

    // Its place among the Input hooks: before any other.
    static constexpr int kHookPriority = -1000;

    // Screen pixels a pressed pointer moves before it starts dragging.
    float pixelDragThreshold = 10;

    // Whether the pointer is over a UI graphic that takes raycasts this frame. -1 is the primary
    // pointer: the mouse, or the first finger, which drives it. A finger that lifted this frame
    // still counts for this frame.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // Graphics under a screen point (bottom-left origin), top first.
    void RaycastAll(glm::vec2 screenPoint, std::vector<RaycastResult>& results);

    Object* currentSelectedGameObject() const { return selected_.get(); }
    // Moves the selection: deselect to the old object, select to the new one.
    void SetSelectedGameObject(Object* selected);

    // One frame of pointer processing (the Input hook runs it).
    void Process();

private:
    struct Pointer {
        PointerEventData data;
        std::vector<Ref<Object>> hovered;  // objects that had enter and no exit yet
        Ref<Object> lastPress;
        bool pressed = false;
        bool seen = false;
    };

    Pointer& PointerFor(int id, PointerButton button);
    Object* TopAt(glm::vec2 screenPoint);
    void ProcessTouches();
    void ProcessMouse();
    void Press(Pointer& pointer, Object* over);
    void Release(Pointer& pointer, Object* over, bool canceled);
    void Drag(Pointer& pointer);
    void EnterExit(Pointer& pointer, Object* newEnter);
    void DeselectIfSelectionChanged(Object* over);
    void MarkOver(int pointerId, bool over);

    std::map<int, Pointer> pointers_;
    std::vector<std::pair<int, bool>> over_;  // this frame's answers by pointer id
    std::vector<UiGraphicEntry> graphics_;    // scratch for hit tests
    std::vector<RaycastResult> hits_;
    Ref<Object> selected_;
    bool changingSelection_ = false;
    bool mouseActive_ = false;
    glm::vec2 mouseQuietAt_{0.0f};
    Runtime* runtime_;
    HookHandle hook_;
};

}  // namespace engine
