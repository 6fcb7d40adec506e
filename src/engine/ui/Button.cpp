/*
 * Raises `onClick` for a left-button click, provided the button is active, enabled and
 * interactable at that moment.
 */
#include "engine/ui/Button.hpp"

namespace engine {

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
