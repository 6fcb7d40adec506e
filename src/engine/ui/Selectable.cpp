/*
 * Turns pointer and selection events into a state and fades the target graphic to that state's
 * colour. The event handlers only set flags; Update derives the state from them each time and
 * moves the tint, so handlers need not touch the graphic. Enabling sets the tint at once, while
 * disabling gives up the selection, clears the flags and puts the tint back to white.
 */
#include "engine/ui/Selectable.hpp"

#include <algorithm>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::EffectOn(gameObject()).interactable; }

// Several flags can hold at once, so the order decides: a selected button held down under the
// pointer is Pressed, and once released it is Selected, not Highlighted.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (isPointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

glm::vec4 Selectable::TintFor(SelectionState state) const {
    glm::vec4 c = colors.normalColor;
    switch (state) {
        case SelectionState::Normal: break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Selected: c = colors.selectedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    // The multiplier scales alpha along with the colour.
    return c * colors.colorMultiplier;
}

void Selectable::ApplyTint(bool instant) {
    Graphic* graphic = targetGraphic.get();
    if (!graphic || transition != Transition::ColorTint) return;
    const glm::vec4 target = TintFor(currentSelectionState());
    if (instant) {
        fadeFrom_ = fadeTo_ = target;
        // Marks the fade as finished, so the next Update stays at this tint instead of starting a
        // fade.
        fadeElapsed_ = colors.fadeDuration;
        graphic->SetStateTint(target);
        return;
    }
    // A new target fades from the tint now shown, so a change in mid-fade does not jump. From
    // white to 0.78 over 0.1 s, a first frame of 0.025 s gives t = 0.25 and a tint of 0.945.
    if (target != fadeTo_) {
        fadeFrom_ = graphic->stateTint();
        fadeTo_ = target;
        fadeElapsed_ = 0;
    }
    fadeElapsed_ += runtime().deltaTime();
    // A duration of zero goes straight to the target and avoids dividing by zero.
    const float t =
        colors.fadeDuration > 0 ? std::min(1.0f, static_cast<float>(fadeElapsed_ / colors.fadeDuration)) : 1.0f;
    graphic->SetStateTint(fadeFrom_ + (fadeTo_ - fadeFrom_) * t);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyTint(true); }

void Selectable::OnDisable() {
    // A hidden control keeps no selection (Find: no event system is made while the runtime ends).
    if (auto* events = runtime().services().Find<EventSystem>();
        events && events->currentSelectedGameObject() == &gameObject()) {
        events->SetSelectedGameObject(nullptr);
    }
    isPointerInside_ = isPointerDown_ = hasSelection_ = false;
    // The target may belong to another object that stays visible, so the state colour must not
    // remain on it.
    if (Graphic* graphic = targetGraphic.get()) graphic->SetStateTint(glm::vec4(1.0f));
}

void Selectable::Update() { ApplyTint(false); }

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    if (IsInteractable()) {
        if (auto* events = EventSystem::current()) events->SetSelectedGameObject(&gameObject());
    }
    // Set even when the control is not interactable; Disabled is tested first, so the press shows
    // only if the control becomes interactable while still held.
    isPointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left) isPointerDown_ = false;
}

// A derived class that overrides these handlers has to call them or keep the protected flags
// itself, or the state goes stale.
void Selectable::OnPointerEnter(PointerEventData&) { isPointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { isPointerInside_ = false; }
void Selectable::OnSelect(BaseEventData&) { hasSelection_ = true; }
void Selectable::OnDeselect(BaseEventData&) { hasSelection_ = false; }

void Selectable::WriteDebugState(DebugStateWriter& out) const {
    // Indexed by the enum's value, so the names must stay in the order of SelectionState.
    static constexpr const char* kStates[] = {"Normal", "Highlighted", "Pressed", "Selected", "Disabled"};
    out.Bool("isInteractable", IsInteractable());
    out.Text("state", kStates[static_cast<int>(currentSelectionState())]);
}

}  // namespace engine
