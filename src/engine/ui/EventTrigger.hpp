#pragma once
// Calls authored (or added) handlers for pointer and selection events on its object. Each entry
// names one event type and holds its handlers; entries run in list order, so two entries for one
// type give two calls. Like any handler it takes the events it lists and the others too: an
// object with a trigger is where a press, a click or a drag under it ends up.
//
//   auto* trigger = obj.AddComponent<engine::EventTrigger>();
//   engine::EventTrigger::Entry entry{engine::EventTriggerType::PointerClick};
//   entry.callback.Add([](engine::BaseEventData& data) {
//       auto& pointer = static_cast<engine::PointerEventData&>(data);
//   });
//   trigger->triggers.push_back(std::move(entry));
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/ui/EventHandlers.hpp"

namespace engine {

// Pointer events carry a PointerEventData, selection events a BaseEventData.
enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    Drag,
    Drop,
    BeginDrag,
    EndDrag,
    Select,
    Deselect
};

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public ISelectHandler,
                     public IDeselectHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        Event<BaseEventData&> callback;
    };
    std::vector<Entry> triggers;

    void OnPointerEnter(PointerEventData& eventData) override { Execute(EventTriggerType::PointerEnter, eventData); }
    void OnPointerExit(PointerEventData& eventData) override { Execute(EventTriggerType::PointerExit, eventData); }
    void OnPointerDown(PointerEventData& eventData) override { Execute(EventTriggerType::PointerDown, eventData); }
    void OnPointerUp(PointerEventData& eventData) override { Execute(EventTriggerType::PointerUp, eventData); }
    void OnPointerClick(PointerEventData& eventData) override { Execute(EventTriggerType::PointerClick, eventData); }
    void OnBeginDrag(PointerEventData& eventData) override { Execute(EventTriggerType::BeginDrag, eventData); }
    void OnDrag(PointerEventData& eventData) override { Execute(EventTriggerType::Drag, eventData); }
    void OnEndDrag(PointerEventData& eventData) override { Execute(EventTriggerType::EndDrag, eventData); }
    void OnDrop(PointerEventData& eventData) override { Execute(EventTriggerType::Drop, eventData); }
    void OnSelect(BaseEventData& eventData) override { Execute(EventTriggerType::Select, eventData); }
    void OnDeselect(BaseEventData& eventData) override { Execute(EventTriggerType::Deselect, eventData); }

private:
    void Execute(EventTriggerType type, BaseEventData& eventData);
};

}  // namespace engine
