#include "screens/InputChat.hpp"

#include <vector>

#include "base/text/Utf8.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Text.hpp"
#include "network/SocketManager.hpp"
#include "screens/UiPlatform.hpp"

namespace yut {

namespace {

bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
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
    for (std::size_t at = 0; at < text.size();) {
        if (!IsWhiteSpace(base::Utf8::DecodeAt(text, at))) return false;
    }
    return true;
}

}  // namespace yut
