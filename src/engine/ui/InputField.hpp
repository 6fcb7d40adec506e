#pragma once
// A one-line text box. Tapping it selects and focuses it: the platform's text input turns on
// (`keyboard().textInputActive`, which shows the input method or the on-screen keyboard), typed
// text is inserted at the caret, the text an input method is still composing is shown at the
// caret without being part of `text()`, and Backspace, Delete, the arrows, Home and End edit and
// move (with Shift they select; Ctrl+A selects everything). While a composition is in progress
// the input method owns those keys. Enter raises `onSubmit` and ends editing; Escape, or the
// selection moving elsewhere, ends it too. Ending raises `onEndEdit` and turns the text input off.
//
//   auto* field = obj.AddComponent<engine::InputField>();
//   field->textComponent = label;          // the Text that shows what is typed
//   field->onValueChanged.Add([](const std::string& now) { ... });
//   field->onSubmit.Add([](const std::string& line) { Send(line); });
//
// Offsets into the text are bytes at code point boundaries; `characterLimit` counts code points
// (0: no limit).
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Event.hpp"
#include "engine/input/Keyboard.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

class Text;
class UiDrawList;
struct UiDrawContext;

class InputField : public Selectable {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;  // shown while nothing is typed
    int characterLimit = 0;
    bool readOnly = false;
    float caretBlinkRate = 0.85f;  // blinks per second; 0: always on
    float caretWidth = 2;          // canvas units
    glm::vec4 caretColor{0.2f, 0.2f, 0.2f, 1.0f};
    glm::vec4 selectionColor{0.66f, 0.81f, 1.0f, 0.75f};

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    Event<const std::string&> onSubmit;

    const std::string& text() const { return text_; }
    // Replaces the text (cut to the limit) and raises onValueChanged when it changed.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    // Caret and selection ends, in bytes; equal when nothing is selected.
    std::size_t caretPosition() const { return caret_; }
    std::size_t selectionAnchor() const { return anchor_; }
    void SetCaretPosition(std::size_t offset, bool keepSelection = false);
    void SelectAll();
    const Composition& composition() const { return composition_; }
    // What the text component shows: the text with the composition at the caret while focused.
    std::string displayText() const;

    void Awake() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    // The caret, the selection and the composition's underline (drawn over the text component).
    void PopulateCaret(UiDrawList& list, const UiDrawContext& context, const Graphic& drawer) const;

private:
    std::size_t ClampToLimit(std::string& value) const;
    bool Insert(std::string_view typed);
    bool DeleteSelection();
    bool HandleKeys(bool& submit, bool& cancel);
    void Changed();
    void UpdateLabel();
    void EnsureCaretGraphic();

    std::string text_;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
    Composition composition_;
    bool focused_ = false;
    double blinkStart_ = 0;
};

}  // namespace engine
