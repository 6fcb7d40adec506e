#pragma once
// A control that raises `onClick` when the pointer goes down and comes up on it (a drag that
// another object took, or a release elsewhere, is no click) while it is interactable.
//
//   auto* confirm = obj.AddComponent<engine::Button>();
//   confirm->onClick.Add([] { Close(); });
#include "engine/core/Event.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
