#pragma once
// Base of the controls a person uses (buttons, input fields): whether it can be used now, and the
// look of its state on its target graphic. States: normal, highlighted (pointer over it), pressed
// (pointer down on it), selected (it has the selection), disabled (not interactable, or inside a
// group that is not). Each state tints the target graphic with its colour × `colorMultiplier`,
// fading there over `fadeDuration` seconds of frame time.
//
//   button->colors.pressedColor = {0.6f, 0.6f, 0.6f, 1};
//   button->interactable = false;   // disabled look, clicks ignored
#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/DebugState.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/EventHandlers.hpp"

namespace engine {

class Graphic;

enum class Transition { None, ColorTint };
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

struct ColorBlock {
    glm::vec4 normalColor{1.0f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IDebugState {
public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The graphic that shows the state; the object's own graphic when not set.
    Ref<Graphic> targetGraphic;

    // Interactable, and no enclosing group forbids it.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    // "isInteractable" (its own flag and its groups') and "state" ("Normal", "Pressed", ...).
    void WriteDebugState(DebugStateWriter& out) const override;

protected:
    bool isPointerInside_ = false;
    bool isPointerDown_ = false;
    bool hasSelection_ = false;

private:
    glm::vec4 TintFor(SelectionState state) const;
    void ApplyTint(bool instant);

    glm::vec4 fadeFrom_{1.0f};
    glm::vec4 fadeTo_{1.0f};
    double fadeElapsed_ = 0;
};

}  // namespace engine
