/*
 * Ties the input field, the display label and the send button together. Each change of the typed
 * text refreshes the label and the alignment; sending tests the field for blankness but transmits
 * the label, so the label has to be current by then. Direction and blankness are both decided by
 * walking the UTF-8 text one code point at a time.
 */
#include "screens/InputChat.hpp"

#include <vector>

#include "base/text/Utf8.hpp"
#include "engine/locale/Localization.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Text.hpp"
#include "network/SocketManager.hpp"
#include "screens/UiPlatform.hpp"

namespace yut {

namespace {

// The 0x2000 range stops at 0x200A, so a zero-width space (0x200B) is not white space here and a
// line holding only that is not blank.
bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool IsRightToLeftLetter(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC);
}

// Letters of the left-to-right scripts the chat sees: Latin, Greek, Cyrillic, kana, CJK, Hangul.
bool IsLeftToRightLetter(char32_t c) {
    // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the Latin letters
    // but say nothing about direction.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c < 0x0590 && c != 0xD7 && c != 0xF7) ||
           (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0x1100 && c <= 0x11FF);
}

// Keeps the vertical part and replaces the horizontal one, so a centred anchor ends up left or
// right as well.
engine::TextAnchor Aligned(engine::TextAnchor anchor, bool right) {
    switch (engine::VerticalOf(anchor)) {
        case engine::VerticalAlignment::Upper:
            return right ? engine::TextAnchor::UpperRight : engine::TextAnchor::UpperLeft;
        case engine::VerticalAlignment::Lower:
            return right ? engine::TextAnchor::LowerRight : engine::TextAnchor::LowerLeft;
        case engine::VerticalAlignment::Middle: break;
    }
    return right ? engine::TextAnchor::MiddleRight : engine::TextAnchor::MiddleLeft;
}

}  // namespace

// Digits, spaces and punctuation outside both letter sets are skipped: "12 abc" is decided at 'a'
// and gives false, while "12" gives `otherwise`. The loop has no increment of its own and relies
// on DecodeAt to move `at` forward.
bool InputChat::ReadsRightToLeft(std::string_view text, bool otherwise) {
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = base::Utf8::DecodeAt(text, at);
        if (IsRightToLeftLetter(c)) return true;
        if (IsLeftToRightLetter(c)) return false;
    }
    return otherwise;
}

void InputChat::FollowDirection(const std::string& text) {
    const bool language = engine::Localization::IsCurrentRightToLeft();
    if (inputField && inputField->textComponent) {
        engine::Text& typed = *inputField->textComponent;
        typed.alignment = Aligned(typed.alignment, ReadsRightToLeft(text, language));
    }
    if (inputField && inputField->placeholder) {
        // The placeholder can be another kind of graphic, and only a text has an alignment to set.
        // It follows the language alone, not what is typed.
        if (auto* hint = dynamic_cast<engine::Text*>(inputField->placeholder.get()))
            hint->alignment = Aligned(hint->alignment, language);
    }
}

void InputChat::Start() {
    if (inputField) {
        inputField->onValueChanged.Add(this, &InputChat::OnTextChanged);
        inputField->onSubmit.Add(this, &InputChat::OnSubmit);
    }
    if (sendButton) sendButton->onClick.Add(this, &InputChat::SendMessage);
    // Sets the alignment before the first edit, from any text the field already holds.
    FollowDirection(inputField ? inputField->text() : std::string());
}

void InputChat::OnTextChanged(const std::string& text) {
    if (modifiedText) modifiedText->SetText(UiPlatform::FixRightToLeft(text));
    FollowDirection(text);
}

void InputChat::OnSubmit(const std::string& /*text*/) { SendMessage(); }

void InputChat::SendMessage() {
    // The label is required because its text is what goes out. A blank line stays in the field.
    if (!inputField || !modifiedText || IsBlank(inputField->text())) return;
    if (auto* socket = Kestrane::Network::SocketManager::Instance()) {
        socket->Request(Kestrane::Network::KestraneRequestCode::REQUEST_CODE_CHAT,
                        std::vector<std::string>{modifiedText->text()});
    }
    inputField->SetText("");
}

// Empty text never enters the loop and so counts as blank.
bool InputChat::IsBlank(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        if (!IsWhiteSpace(base::Utf8::DecodeAt(text, at))) return false;
    }
    return true;
}

}  // namespace yut
