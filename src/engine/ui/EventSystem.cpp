/*
 * Each frame this finds the top graphic under every finger or the mouse and turns what changed
 * since the last frame into enter, exit, down, up, click, drag and drop calls on UI objects.
 * Process runs the frame: layout, then touches, then the mouse, each of which stores a pointer's
 * position and delta before handing it to Press, Release, EnterExit and Drag. The per-pointer
 * records in pointers_ carry presses, drags and hover from frame to frame, while over_ is rebuilt
 * every frame and graphics_ and hits_ are scratch that each hit test overwrites. Selection is kept
 * apart from the pointers, but every press may clear it.
 */
#include "engine/ui/EventSystem.hpp"

#include <algorithm>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/log/Log.hpp"
#include "engine/ui/EventHandlers.hpp"
#include "engine/ui/ExecuteEvents.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

namespace {

// Presses this close together on the same object count as a double (or triple) click.
constexpr double kMultiClickSeconds = 0.3;

bool IsAncestorOrSelf(const Object* ancestor, const Object* object) {
    for (const Object* o = object; o; o = o->parent()) {
        if (o == ancestor) return true;
    }
    return false;
}

// Walks up from `a` and returns the first object that is also `b` or above it, so the nearest
// shared ancestor. If `a` is the parent of `b` the result is `a` itself; objects in separate
// trees, or a null argument, give nullptr.
Object* CommonRoot(Object* a, Object* b) {
    for (Object* o = a; o; o = o->parent()) {
        if (IsAncestorOrSelf(o, b)) return o;
    }
    return nullptr;
}

}  // namespace

EventSystem::EventSystem(Runtime* owner) : runtime_(owner) {
    // First among the Input hooks, so input-phase world picks already know what the UI took.
    if (owner)
        hook_ = owner->AddHook(
            FramePhase::Input, [this] { Process(); }, kHookPriority);
}

EventSystem* EventSystem::current() {
    Runtime* runtime = Runtime::Current();
    return runtime ? &runtime->services().Get<EventSystem>() : nullptr;
}

// Reads the answers stored by the last Process, without a new hit test; an id that was not
// recorded then counts as not over the UI.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const auto& [id, over] : over_) {
        if (id == pointerId) return over;
    }
    return false;
}

void EventSystem::RaycastAll(glm::vec2 screenPoint, std::vector<RaycastResult>& results) {
    // Cleared before the early return, so a caller reusing its vector gets an empty list rather
    // than old hits when there is no UI system.
    results.clear();
    Runtime* runtime = runtime_;
    UiSystem* ui = runtime ? runtime->services().Find<UiSystem>() : nullptr;
    if (!ui) return;
    ui->CollectGraphics(graphics_);
    // The graphics come in drawing order, last drawn on top, so walking backwards puts the top hit
    // first, which TopAt relies on.
    for (auto it = graphics_.rbegin(); it != graphics_.rend(); ++it) {
        Graphic* graphic = it->graphic;
        if (!graphic->raycastTarget || !it->blocksRaycasts) continue;
        if (!graphic->Raycast(screenPoint, it->context)) continue;
        results.push_back({&graphic->gameObject(), graphic, it->canvas, it->context.sortingOrder, screenPoint});
    }
}

Object* EventSystem::TopAt(glm::vec2 screenPoint) {
    RaycastAll(screenPoint, hits_);
    return hits_.empty() ? nullptr : hits_.front().gameObject;
}

// Handlers run in the middle of the change: during OnDeselect selected_ still names the old
// object, during OnSelect already the new one. The flag keeps a handler from starting a second
// change inside the first.
void EventSystem::SetSelectedGameObject(Object* selected) {
    if (changingSelection_) {
        Log::Error("EventSystem: the selection was changed from a select or deselect handler; the change is ignored");
        return;
    }
    if (selected == selected_.get()) return;
    changingSelection_ = true;
    BaseEventData data;
    Object* old = selected_.get();
    ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    selected_ = selected;
    ExecuteEvents::Execute<ISelectHandler>(selected, [&](ISelectHandler& h) { h.OnSelect(data); });
    changingSelection_ = false;
}

void EventSystem::MarkOver(int pointerId, bool over) {
    for (auto& [id, value] : over_) {
        if (id == pointerId) {
            value = over;
            return;
        }
    }
    over_.emplace_back(pointerId, over);
}

// The id and button are set only when the record is created; later calls return the same record
// with its press and hover state. References stay valid while other pointers are added, because
// std::map does not move its elements.
EventSystem::Pointer& EventSystem::PointerFor(int id, PointerButton button) {
    auto [it, added] = pointers_.try_emplace(id);
    if (added) {
        it->second.data.pointerId = id;
        it->second.data.button = button;
    }
    return it->second;
}

void EventSystem::Process() {
    Runtime* runtime = runtime_;
    if (!runtime) return;
    if (auto* ui = runtime->services().Find<UiSystem>()) ui->LayOut();  // hit tests see this screen's layout
    over_.clear();
    ProcessTouches();
    ProcessMouse();
    // The primary pointer: the mouse, which the first finger drives too.
    bool primaryKnown = false;
    // While fingers are down ProcessMouse returns before recording -1, and so does a mouse that is
    // still quiet. The primary answer then comes from a hit test at the mouse position.
    for (const auto& [id, over] : over_) primaryKnown = primaryKnown || id == -1;
    if (!primaryKnown) MarkOver(-1, TopAt(runtime->input().mousePosition()) != nullptr);
}

void EventSystem::ProcessTouches() {
    InputSystem& input = runtime_->input();
    // Mouse pointers have negative ids and are kept from the sweep below; a finger must be
    // reported again this frame to stay.
    for (auto& [id, pointer] : pointers_) pointer.seen = id < 0;
    for (int i = 0; i < input.touchCount(); ++i) {
        const Touch touch = input.GetTouch(i);
        Pointer& pointer = PointerFor(touch.fingerId, PointerButton::Left);
        pointer.seen = true;
        pointer.data.position = touch.position;
        pointer.data.delta = touch.deltaPosition;
        Object* over = TopAt(touch.position);
        MarkOver(touch.fingerId, over != nullptr);
        if (touch.phase == TouchPhase::Began) Press(pointer, over);
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            // Release comes before the exit, so up and click reach the object while the pointer
            // still counts as being on it.
            Release(pointer, over, touch.phase == TouchPhase::Canceled);
            EnterExit(pointer, nullptr);
            pointer.seen = false;  // a lifted finger is done
        } else {
            EnterExit(pointer, over);
            Drag(pointer);
        }
    }
    // Fingers that are gone (lifted, or never reported as such).
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        // For a finger that ended normally both calls find nothing left to do, as the loop above
        // already released it and emptied its hover. For one that vanished they act as a cancel:
        // up, exit and end drag, but no click or drop.
        Release(it->second, nullptr, true);
        EnterExit(it->second, nullptr);
        it = pointers_.erase(it);
    }
}

void EventSystem::ProcessMouse() {
    InputSystem& input = runtime_->input();
    const glm::vec2 position = input.mousePosition();
    if (input.touchCount() > 0) {
        mouseActive_ = false;
        mouseQuietAt_ = position;
        return;
    }
    bool anyButton = false;
    for (int b = 0; b < InputSystem::kMouseButtons; ++b)
        anyButton = anyButton || input.GetMouseButtonDown(b) || input.GetMouseButton(b);
    if (!mouseActive_) {
        // After touches the mouse stays inactive until it leaves the remembered position or a
        // button is used.
        if (position == mouseQuietAt_ && !anyButton) return;
        mouseActive_ = true;
        // Moves all button pointers to the current position on waking, so the first delta below is
        // zero instead of a jump from where the mouse was last active.
        for (int b = 0; b < InputSystem::kMouseButtons; ++b)
            PointerFor(-1 - b, static_cast<PointerButton>(b)).data.position = position;
    }
    Object* over = TopAt(position);
    MarkOver(-1, over != nullptr);
    for (int b = 0; b < InputSystem::kMouseButtons; ++b) {
        Pointer& pointer = PointerFor(-1 - b, static_cast<PointerButton>(b));
        // The delta needs the previous position, so it must be computed before that is
        // overwritten.
        pointer.data.delta = position - pointer.data.position;
        pointer.data.position = position;
        if (b == 0) EnterExit(pointer, over);  // only the left button's pointer hovers
        if (input.GetMouseButtonDown(b)) Press(pointer, over);
        if (input.GetMouseButtonUp(b)) Release(pointer, over, false);
        Drag(pointer);
    }
}

void EventSystem::Press(Pointer& pointer, Object* over) {
    PointerEventData& data = pointer.data;
    pointer.pressed = true;
    data.eligibleForClick = true;
    data.delta = glm::vec2(0.0f);
    data.dragging = false;
    data.pressPosition = data.position;
    // A new finger gets its enter here, ahead of the down event.
    if (data.pointerEnter.get() != over) EnterExit(pointer, over);
    DeselectIfSelectionChanged(over);

    // The pressed object is the one that took the down event, or failing that the nearest click
    // handler, so an object that handles only clicks can still be pressed.
    Object* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    const double now = runtime_->time();
    // The window runs from the previous press, not the first: mouse presses on one object at 1.0,
    // 1.2 and 1.4 seconds count 1, 2, 3, while a next one at 2.0 starts again at 1.
    if (press && press == pointer.lastPress.get() && now - data.clickTime < kMultiClickSeconds) {
        ++data.clickCount;
    } else {
        data.clickCount = 1;
    }
    data.clickTime = now;
    pointer.lastPress = press;
    data.pointerPress = press;
    data.rawPointerPress = over;
    // This may be a different object from the pressed one, such as a draggable parent around a
    // clickable child; Drag settles which of them keeps the pointer.
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
}

void EventSystem::Release(Pointer& pointer, Object* over, bool canceled) {
    // Makes a second release of the same press harmless, which the sweep in ProcessTouches depends
    // on.
    if (!pointer.pressed) return;
    pointer.pressed = false;
    PointerEventData& data = pointer.data;
    Object* press = data.pointerPress.get();
    ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    Object* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    press = data.pointerPress.get();  // the up handler may have destroyed it
    // A click needs the nearest click handler under the pointer to be the pressed object itself.
    // If a child took the down event and only its parent handles clicks, none is raised.
    if (!canceled && press && press == clickHandler && data.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (!canceled && data.pointerDrag && data.dragging) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, [&](IDropHandler& h) { h.OnDrop(data); });
    }
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    // Runs for cancelled drags too, so a begun drag gets its end even without a drop. pointerDrag
    // and dragging are reset only afterwards, so the handler can still read them.
    if (data.pointerDrag && data.dragging) {
        ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    data.dragging = false;
    data.pointerDrag = nullptr;
}

void EventSystem::Drag(Pointer& pointer) {
    PointerEventData& data = pointer.data;
    if (!pointer.pressed || !data.pointerDrag || data.delta == glm::vec2(0.0f)) return;
    if (!data.dragging) {
        const glm::vec2 moved = data.position - data.pressPosition;
        // Compares squared lengths to avoid a square root. With a threshold of 10, a move of (6,
        // 8) gives 100 and starts the drag, while (6, 7) gives 85 and does not.
        if (glm::dot(moved, moved) < pixelDragThreshold * pixelDragThreshold) return;
        ExecuteEvents::Execute<IBeginDragHandler>(data.pointerDrag.get(),
                                                  [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
    }
    // A drag taken by another object than the pressed one ends that press: no click follows.
    if (data.pointerPress.get() != data.pointerDrag.get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.get(),
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        // With the press forgotten, Release finds no pressed object later and does not send it a
        // second up.
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::EnterExit(Pointer& pointer, Object* newEnter) {
    PointerEventData& data = pointer.data;
    Object* old = data.pointerEnter.get();
    if (!newEnter || !old) {
        // Leaving the UI (or the old target is gone): everything hovered gets its exit, the old
        // target's chain from the target up, then whatever else is left (newest first).
        auto hovered = std::move(pointer.hovered);
        pointer.hovered.clear();
        for (Object* t = old; t; t = t->parent()) {
            auto it = std::find_if(hovered.begin(), hovered.end(), [&](const Ref<Object>& h) { return h.get() == t; });
            if (it == hovered.end()) continue;
            // Taken out before its exit is sent, so the loop over the leftovers below cannot send
            // it another.
            hovered.erase(it);
            ExecuteEvents::Execute<IPointerExitHandler>(t, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        }
        for (auto it = hovered.rbegin(); it != hovered.rend(); ++it) {
            ExecuteEvents::Execute<IPointerExitHandler>(it->get(),
                                                        [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        }
        if (!newEnter) {
            data.pointerEnter = nullptr;
            return;
        }
        // With no old target there is no shared ancestor either, so the enter loop below runs from
        // the new target all the way to its root.
        old = nullptr;
    }
    if (old == newEnter) return;
    // Exit from the old target up to (not including) the ancestor both share, enter down from there.
    Object* common = CommonRoot(old, newEnter);
    // Moving between two siblings sends exit to one and enter to the other, and their parent hears
    // nothing. Moving from a child to its parent exits only the child, since the parent is the
    // shared ancestor and is still hovered.
    for (Object* t = old; t && t != common; t = t->parent()) {
        ExecuteEvents::Execute<IPointerExitHandler>(t, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        std::erase_if(pointer.hovered, [&](const Ref<Object>& h) { return !h || h.get() == t; });
    }
    data.pointerEnter = newEnter;
    for (Object* t = newEnter; t && t != common; t = t->parent()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(t, [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
        pointer.hovered.emplace_back(t);
    }
}

// Only ever clears the selection; choosing a new object is left to the handlers. Press calls it
// before the down event, so a selection made in OnPointerDown is not undone. Pressing a child of
// the selected object keeps the selection if that object is its nearest select handler.
void EventSystem::DeselectIfSelectionChanged(Object* over) {
    Object* handler = ExecuteEvents::GetEventHandler<ISelectHandler>(over);
    if (handler != selected_.get()) SetSelectedGameObject(nullptr);
}

}  // namespace engine
