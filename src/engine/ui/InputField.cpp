/*
 * Runs the editing of a one-line text field over a UTF-8 byte string and two byte offsets, caret_
 * and anchor_, whose gap is the selection. Pointer presses and selection events lead to
 * ActivateInputField, and until a field is focused Update does only its base class's work. While
 * focused, each frame copies the keyboard's composition, inserts committed text, handles editing
 * keys, refreshes the label and only then raises events. The composition stays out of text_ and is
 * merged in by displayText, which the label and PopulateCaret both use, so the marks line up with
 * the visible letters.
 */
#include "engine/ui/InputField.hpp"

#include <algorithm>
#include <cmath>

#include "base/text/Utf8.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/InputFieldCaret.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiDrawList.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

namespace {

Keyboard& KeyboardOf(const Component& c) { return c.runtime().input().keyboard(); }

// A single line takes no control characters (line breaks, tabs, backspaces sent as text).
std::string Printable(std::string_view typed) {
    std::string kept;
    for (char ch : typed) {
        // With a signed char, the bytes of a multi-byte character would be negative and fail the
        // 0x20 test, so "ñ" would be dropped without this cast.
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c != 0x7F) kept += ch;
    }
    return kept;
}

// The nearest code point boundary at or before `offset`.
std::size_t Boundary(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t at = 0;
    while (at < offset) {
        const std::size_t next = base::Utf8::Next(text, at);
        // An offset inside a character falls back to its start: for a two-byte "é" at 0, offset 1
        // gives next = 2, so the result is 0.
        if (next > offset) break;
        at = next;
    }
    return at;
}

}  // namespace

void InputField::SetText(std::string value) {
    // Cutting before the comparison means an overlong value that shortens to the current text
    // raises no event.
    ClampToLimit(value);
    if (value == text_) return;
    SetTextWithoutNotify(std::move(value));
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string value) {
    ClampToLimit(value);
    text_ = std::move(value);
    // The old offsets may now lie past the end or inside a character of the new text, so both are
    // pulled back to a valid boundary.
    caret_ = Boundary(text_, caret_);
    anchor_ = Boundary(text_, anchor_);
    UpdateLabel();
}

std::size_t InputField::ClampToLimit(std::string& value) const {
    if (characterLimit > 0 && base::Utf8::Count(value) > static_cast<std::size_t>(characterLimit)) {
        // The limit counts code points while resize takes bytes: with a limit of 2, "añb" is cut
        // at byte 3, leaving "añ".
        value.resize(base::Utf8::OffsetOf(value, static_cast<std::size_t>(characterLimit)));
    }
    return value.size();
}

void InputField::SetCaretPosition(std::size_t offset, bool keepSelection) {
    caret_ = Boundary(text_, offset);
    if (!keepSelection) anchor_ = caret_;
    // Restarting the blink keeps the caret visible right after it moves.
    blinkStart_ = runtime().time();
}

void InputField::SelectAll() {
    anchor_ = 0;
    caret_ = text_.size();
}

std::string InputField::displayText() const {
    if (!focused_ || composition_.text.empty()) return text_;
    // With text "abcd", the caret at 2 and "x" being composed, this shows "abxcd" while text_
    // stays "abcd".
    std::string shown = text_.substr(0, caret_);
    shown += composition_.text;
    shown.append(text_, caret_);
    return shown;
}

// Can be called repeatedly: it adds a caret graphic only when none on the label's object belongs
// to this field. Activation calls it as well as Awake, so a label assigned after Awake still gets
// one.
void InputField::EnsureCaretGraphic() {
    Text* label = textComponent.get();
    if (!label) return;
    for (auto* caret : label->gameObject().GetComponents<InputFieldCaret>()) {
        if (caret->field.get() == this) return;
    }
    label->gameObject().AddComponent<InputFieldCaret>()->field = this;
}

void InputField::UpdateLabel() {
    const std::string shown = displayText();
    if (Text* label = textComponent.get(); label && label->text() != shown) label->SetText(shown);
    // The hint follows the shown text, so a composition hides it before anything is committed.
    if (Graphic* hint = placeholder.get()) hint->SetEnabled(shown.empty());
}

void InputField::ActivateInputField() {
    if (focused_) return;
    // Set before the object is selected below, so that if selection leads back here through
    // OnSelect, the nested call returns at once.
    focused_ = true;
    EnsureCaretGraphic();
    composition_ = {};
    KeyboardOf(*this).textInputActive = true;
    SetCaretPosition(text_.size());
    if (auto* events = EventSystem::current(); events && events->currentSelectedGameObject() != &gameObject()) {
        events->SetSelectedGameObject(&gameObject());
    }
    UpdateLabel();
}

// Drops any unfinished composition and collapses the selection, but keeps the text. focused_ is
// cleared before onEndEdit is raised, so a handler that calls this again does not raise it twice.
void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    composition_ = {};
    anchor_ = caret_;
    KeyboardOf(*this).textInputActive = false;
    UpdateLabel();
    onEndEdit.Invoke(text_);
}

void InputField::Awake() {
    Selectable::Awake();
    EnsureCaretGraphic();
    UpdateLabel();
}

void InputField::OnDisable() {
    // Disabling a focused field therefore turns text input off and raises onEndEdit too.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    if (IsInteractable()) ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    Selectable::OnDeselect(eventData);
    DeactivateInputField();
}

void InputField::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (eventData.button != PointerButton::Left || !IsInteractable()) return;
    ActivateInputField();
    // The caret goes where the text was tapped.
    Text* label = textComponent.get();
    // During a composition the label shows more than text_, so a tapped position would not map to
    // an offset in text_.
    if (!label || !label->rectTransform() || !composition_.text.empty()) return;
    glm::vec2 local;
    if (!UiSystem::ScreenToLocal(*label->rectTransform(), eventData.position, local)) return;
    const Canvas* canvas = label->canvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    SetCaretPosition(label->OffsetAt(text_, local.x, scale));
}

// Leaves both ends at the lower offset: in "hello" with anchor 4 and caret 1, three bytes go, "ho"
// remains and both become 1. Label and events are left to the caller; false lets Backspace and
// Delete fall back to a single character.
bool InputField::DeleteSelection() {
    if (anchor_ == caret_) return false;
    const std::size_t low = std::min(anchor_, caret_);
    text_.erase(low, std::max(anchor_, caret_) - low);
    caret_ = anchor_ = low;
    return true;
}

bool InputField::Insert(std::string_view typed) {
    std::string kept = Printable(typed);
    if (kept.empty()) return false;
    bool changed = DeleteSelection();
    if (characterLimit > 0) {
        // Counted after the selection is gone, so replaced characters free their room: with a
        // limit of 5 and 2 of 5 characters selected, used is 3 and "abc" is inserted as "ab".
        const std::size_t used = base::Utf8::Count(text_);
        const std::size_t room = used < static_cast<std::size_t>(characterLimit) ? characterLimit - used : 0;
        kept.resize(base::Utf8::OffsetOf(kept, room));
    }
    // Even when nothing fits, removing the selection was a change that must be reported.
    if (kept.empty()) return changed;
    text_.insert(caret_, kept);
    caret_ += kept.size();
    anchor_ = caret_;
    return true;
}

bool InputField::HandleKeys(bool& submit, bool& cancel) {
    const Keyboard& keys = KeyboardOf(*this);
    const bool shift = keys.GetKey(Key::LeftShift) || keys.GetKey(Key::RightShift);
    const bool control = keys.GetKey(Key::LeftControl) || keys.GetKey(Key::RightControl);
    bool changed = false;
    if (keys.GetKeyDown(Key::Return) || keys.GetKeyDown(Key::KeypadEnter)) submit = true;
    if (keys.GetKeyDown(Key::Escape)) cancel = true;
    if (!readOnly && keys.GetKeyPressed(Key::Backspace)) {
        if (DeleteSelection()) {
            changed = true;
        } else if (caret_ > 0) {
            const std::size_t before = base::Utf8::Previous(text_, caret_);
            text_.erase(before, caret_ - before);
            caret_ = anchor_ = before;
            changed = true;
        }
    }
    if (!readOnly && keys.GetKeyPressed(Key::Delete)) {
        if (DeleteSelection()) {
            changed = true;
        } else if (caret_ < text_.size()) {
            text_.erase(caret_, base::Utf8::Next(text_, caret_) - caret_);
            changed = true;
        }
    }
    // Read after the deletions above, which collapse the selection. Without Shift, an arrow goes
    // to an end of the selection instead of stepping: with anchor 2 and caret 5, Left lands on 2
    // and Right on 5.
    const bool selecting = anchor_ != caret_;
    if (keys.GetKeyPressed(Key::Left)) {
        if (selecting && !shift)
            SetCaretPosition(std::min(anchor_, caret_));
        else
            SetCaretPosition(base::Utf8::Previous(text_, caret_), shift);
    }
    if (keys.GetKeyPressed(Key::Right)) {
        if (selecting && !shift)
            SetCaretPosition(std::max(anchor_, caret_));
        else
            SetCaretPosition(base::Utf8::Next(text_, caret_), shift);
    }
    if (keys.GetKeyDown(Key::Home)) SetCaretPosition(0, shift);
    if (keys.GetKeyDown(Key::End)) SetCaretPosition(text_.size(), shift);
    if (control && keys.GetKeyDown(Key::A)) SelectAll();
    return changed;
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    Keyboard& keys = KeyboardOf(*this);
    keys.textInputActive = true;
    composition_ = keys.composition();
    bool submit = false;
    bool cancel = false;
    // Committed text first: a word typed and sent with Enter in one frame is sent whole.
    bool changed = !readOnly && Insert(keys.inputString());
    // HandleKeys stands first in the expression because || would skip it whenever text had already
    // been inserted, losing an Enter from the same frame.
    if (composition_.text.empty()) changed = HandleKeys(submit, cancel) || changed;
    UpdateLabel();
    if (changed) {
        blinkStart_ = runtime().time();
        onValueChanged.Invoke(text_);
    }
    if (submit) {
        // onSubmit comes before onEndEdit, so if a submit handler clears the field, onEndEdit
        // receives the empty text. Submit also wins when Enter and Escape arrive together.
        onSubmit.Invoke(text_);
        DeactivateInputField();
    } else if (cancel) {
        DeactivateInputField();
    }
}

void InputField::PopulateCaret(UiDrawList& list, const UiDrawContext& context, const Graphic& drawer) const {
    const Text* label = textComponent.get();
    if (!focused_ || !label || !label->rectTransform()) return;
    const std::string shown = displayText();
    const float scale = context.scaleFactor > 0 ? context.scaleFactor : 1.0f;
    const auto mark = [&](UiDrawKind kind, float x0, float x1, float y0, float y1, glm::vec4 color) {
        color.a *= context.alpha;
        list.Begin(kind, &drawer, nullptr, nullptr, {}, context.sortingOrder);
        const int a = list.AddVertex(context.ToWindow({x0, y0}), color, {0, 0});
        const int b = list.AddVertex(context.ToWindow({x1, y0}), color, {0, 0});
        const int c = list.AddVertex(context.ToWindow({x1, y1}), color, {0, 0});
        const int d = list.AddVertex(context.ToWindow({x0, y1}), color, {0, 0});
        list.AddQuad(a, b, c, d);
        list.End();
    };
    // The label knows where its letters are drawn (in display order for right-to-left text).
    const auto caretAt = [&](std::size_t offset) { return label->CaretRect(shown, offset, scale); };
    // A selection replaces the other marks: neither underline nor caret is drawn with it.
    if (anchor_ != caret_) {
        const Rect from = caretAt(std::min(anchor_, caret_));
        const Rect to = caretAt(std::max(anchor_, caret_));
        mark(UiDrawKind::Selection, std::min(from.x, to.x), std::max(from.x, to.x), from.y, from.y + from.height,
             selectionColor);
        return;
    }
    if (!composition_.text.empty()) {
        const Rect from = caretAt(caret_);
        const Rect to = caretAt(caret_ + composition_.text.size());
        const float thickness = 2 / scale;  // two pixels
        mark(UiDrawKind::Composition, std::min(from.x, to.x), std::max(from.x, to.x), from.y, from.y + thickness,
             caretColor);
    }
    const double period = caretBlinkRate > 0 ? 1.0 / caretBlinkRate : 0;
    // The caret shows for the first half of each period: at 0.85 blinks per second the period is
    // about 1.18 s, so it is visible for about 0.59 s. A rate of 0 gives period 0 and skips the
    // test.
    if (period > 0 && std::fmod(runtime().time() - blinkStart_, period) >= period / 2) return;
    // The composition's cursor is converted from code points to bytes: 1 in "한글" becomes 3. A
    // negative cursor is raised to 0 first, since the cast would turn it into a huge offset.
    const std::size_t composed =
        base::Utf8::OffsetOf(composition_.text, static_cast<std::size_t>(std::max(0, composition_.cursor)));
    const Rect at = caretAt(caret_ + composed);
    mark(UiDrawKind::Caret, at.x - caretWidth / 2, at.x + caretWidth / 2, at.y, at.y + at.height, caretColor);
}

}  // namespace engine
