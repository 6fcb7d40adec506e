#pragma once
// The chat line: a text field the user types into (through the platform's text input, input
// methods included), a label showing the typed text in display form (the right-to-left fix while
// the language reads right to left), and a send button. Sending (the button, or Enter in the
// field) puts the label's text on the socket client as a chat request (3) and empties the field;
// a line that is empty or only white space is not sent. Nothing shows locally: balloons show what
// the server's chat messages carry.
//
// The field follows the direction of what is typed: a line that begins (at its first letter) in a
// right-to-left script is aligned to the right, any other to the left; with no letter yet, the
// field and its placeholder follow the language.
//
// `modifiedText` must be a plain text: a text that converts on its own would turn the display
// form around a second time.
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine

namespace yut {

class InputChat : public engine::Component {
public:
    engine::Ref<engine::InputField> inputField;
    engine::Ref<engine::Text> modifiedText;
    engine::Ref<engine::Button> sendButton;

    void SendMessage();

    // True for "" and for text made only of white space (Unicode spaces included).
    static bool IsBlank(std::string_view text);
    // Whether the text's first letter is of a right-to-left script; none: `otherwise`.
    static bool ReadsRightToLeft(std::string_view text, bool otherwise);

protected:
    void Start() override;

private:
    void OnTextChanged(const std::string& text);
    void OnSubmit(const std::string& text);
    void FollowDirection(const std::string& text);
};

}  // namespace yut
