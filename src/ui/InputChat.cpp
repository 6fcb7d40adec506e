/*
 * Wires the chat field, its display label and the send button: typing copies the fixed text into
 * the label, and both submit and click end in SendMessage. The blank test reads the field, but the
 * label's text is what goes out, so the label must follow every change.
 */
#include "ui/InputChat.hpp"

#include <vector>

#include "engine/ui/Button.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Utf8.hpp"
#include "network/SocketManager.hpp"
#include "ui/UiPlatform.hpp"

namespace yut {

namespace {

bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The code point at `offset` (U+FFFD for a malformed byte), moving `offset` past it.
char32_t DecodeAt(std::string_view text, std::size_t& offset) {
    const std::size_t length = engine::Utf8::SequenceLength(text, offset);
    const auto lead = static_cast<unsigned char>(text[offset]);
    // A high byte of length 1 is malformed; U+FFFD is no white space, so such text counts as
    // content.
    if (length == 1) {
        ++offset;
        return lead < 0x80 ? lead : U'\uFFFD';
    }
    // The bytes E3 80 80 have length 3: the mask 0x0F leaves 3, and two shifts by six bits give
    // 0x3000, the ideographic space.
    char32_t c = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(text[offset + i]) & 0x3F);
    offset += length;
    return c;
}

}  // namespace

void InputChat::Start() {
    if (inputField) {
        inputField->onValueChanged.Add(this, &InputChat::OnTextChanged);
        inputField->onSubmit.Add(this, &InputChat::OnSubmit);
    }
    if (sendButton) sendButton->onClick.Add(this, &InputChat::SendMessage);
}

void InputChat::OnTextChanged(const std::string& text) {
    if (modifiedText) modifiedText->SetText(UiPlatform::FixRightToLeft(text));
}

void InputChat::OnSubmit(const std::string& /*text*/) { SendMessage(); }

void InputChat::SendMessage() {
    if (!inputField || !modifiedText || IsBlank(inputField->text())) return;
    if (auto* socket = Kestrane::Network::SocketManager::Instance()) {
        socket->Request(Kestrane::Network::KestraneRequestCode::REQUEST_CODE_CHAT,
                        std::vector<std::string>{modifiedText->text()});
    }
    inputField->SetText("");
}

bool InputChat::IsBlank(std::string_view text) {
    // DecodeAt advances `at`, hence no step here.
    for (std::size_t at = 0; at < text.size();) {
        if (!IsWhiteSpace(DecodeAt(text, at))) return false;
    }
    return true;
}

}  // namespace yut
