/*
 * Drives the chat line with taps, typed text and keys, and reads back what a scripted server
 * received over loopback. The fixture's constructor wires the widgets by hand and connects before
 * a test body runs. A test then fills the field, sends by button, Return key or a direct
 * SendMessage call, and calls Sync before it reads ChatBodies, because the requests travel
 * asynchronously. The blank and direction rules are also checked directly through InputChat's
 * static functions.
 */
#include "screens/InputChat.hpp"

#include "ScreenFixture.hpp"
#include "engine/locale/RightToLeftText.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Text.hpp"
#include "network/SocketManager.hpp"
#include "support/FakeGameServer.hpp"
#include "support/FramePump.hpp"

namespace yut::test {
namespace {

constexpr int kChatRequest = 3;
constexpr int kMarker = 15;  // REQUEST_CODE_ALIVE, which nothing else sends

// A chat line laid out at the bottom of the screen: the field (200..1000 × 20..60) and the send
// button beside it (1020..1180 × 20..60), connected to a scripted server on loopback.
class InputChatTest : public ScreenFixture {
protected:
    InputChatTest() {
        Object& line = MakeRect(*canvas, "Chat", {0, 0, 1280, 80});
        Object& box = MakeRect(line, "Field", {200, 20, 800, 40});
        box.AddComponent<engine::Image>();
        typed = Make<engine::Text>(box, "Typed", {0, 0, 800, 40});
        field = box.AddComponent<engine::InputField>();
        field->textComponent = typed;
        shown = Make<engine::Text>(line, "Shown", {200, 60, 800, 20});
        auto* send = Make<engine::Image>(line, "Send", {1020, 20, 160, 40});
        button = send->gameObject().AddComponent<engine::Button>();
        chat = line.AddComponent<InputChat>();
        chat->inputField = field;
        chat->modifiedText = shown;
        chat->sendButton = button;

        socket = runtime.CreateObject("Network").AddComponent<Kestrane::Network::SocketManager>();
        // Runs the new objects through one step, with no time passing, before the socket is told
        // to connect.
        runtime.Step(0.0);
        socket->Connect("127.0.0.1", server.PortText());
        // Both ends are awaited, because the client can report a connection before the server has
        // taken it up. ASSERT_TRUE cannot be used in a constructor, so after a failure here the
        // test body still runs.
        EXPECT_TRUE(pump.Until([&] { return socket->IsConnected() && server.HasClient(); }));
    }
    // TearDown runs before the fixture is destroyed, so the field still exists when it gives up
    // the focus that a tap gave it.
    void TearDown() override { field->DeactivateInputField(); }

    void TypeLine(const std::string& text) {
        // The point lies inside the field, and the tap focuses it so that the typed text goes
        // there.
        Tap({600, 40});
        input.Type(text);
        Step();
    }
    // Every request sent before this call has reached the server once this returns true.
    bool Sync() {
        // Counted before the request goes out, so a second Sync in the same test waits for its own
        // marker and not for an earlier one. The marker travels behind the chat requests on the
        // same connection, so its arrival shows that they have arrived too.
        const auto before = server.FrameCount(kMarker);
        // A non-zero result means the request was not sent, so there is no marker to wait for.
        if (socket->Request(kMarker)) return false;
        return pump.Until([&] { return server.FrameCount(kMarker) > before; });
    }
    std::vector<std::string> ChatBodies() const {
        std::vector<std::string> bodies;
        for (const auto& frame : server.FramesWithCode(kChatRequest)) bodies.push_back(frame.BodyText());
        return bodies;
    }

    support::FakeGameServer server;
    support::FramePump pump{runtime};
    Kestrane::Network::SocketManager* socket = nullptr;
    engine::Text* typed = nullptr;
    engine::Text* shown = nullptr;
    engine::InputField* field = nullptr;
    engine::Button* button = nullptr;
    InputChat* chat = nullptr;
};

TEST_F(InputChatTest, SendButtonSendsTheShownLineAndEmptiesTheField) {
    TypeLine("hello 윷");
    EXPECT_EQ(shown->text(), "hello 윷");
    Tap({1100, 40});
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(shown->text(), "");
    ASSERT_TRUE(Sync());
    EXPECT_EQ(ChatBodies(), (std::vector<std::string>{"hello 윷"}));
}

TEST_F(InputChatTest, EnterSendsAsTheButtonDoes) {
    TypeLine("gg");
    input.PressKey(engine::Key::Return);
    Step(2);
    EXPECT_EQ(field->text(), "");
    ASSERT_TRUE(Sync());
    EXPECT_EQ(ChatBodies(), (std::vector<std::string>{"gg"}));
}

TEST_F(InputChatTest, BlankLineSendsNothingAndKeepsItsText) {
    // The last string holds an ideographic space and a no-break space, so blank covers more than
    // the ASCII spaces.
    for (const std::string blank : {"   ", "\t", "\u3000 \u00A0"}) {
        SCOPED_TRACE(blank);
        field->SetText(blank);
        // Called directly, so the result does not depend on the button or on focus.
        chat->SendMessage();
        EXPECT_EQ(field->text(), blank);
    }
    field->SetText("");
    chat->SendMessage();
    Tap({1100, 40});
    // Without this wait an empty list could just mean that a chat frame was still on its way.
    ASSERT_TRUE(Sync());
    EXPECT_TRUE(ChatBodies().empty());
    EXPECT_FALSE(InputChat::IsBlank(" a "));
    EXPECT_FALSE(InputChat::IsBlank("\x85"));  // a stray byte is no space
}

}  // namespace
}  // namespace yut::test

namespace yut::test {
namespace {

// The field is aligned to the side its line starts from: Arabic from the right, Latin, Hangul or
// kana from the left, and an empty field (with its placeholder) by the language.
TEST_F(InputChatTest, TheFieldFollowsTheDirectionOfWhatIsTyped) {
    TypeLine("\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7");  // "مرحبا"
    EXPECT_EQ(engine::HorizontalOf(typed->alignment), engine::HorizontalAlignment::Right);
    field->SetText("1 ok");
    EXPECT_EQ(engine::HorizontalOf(typed->alignment), engine::HorizontalAlignment::Left)
        << "digits have no direction; the letters do";
    // The digits come first, yet the Arabic letter after them decides the side.
    field->SetText("12 \xD9\x85");
    EXPECT_EQ(engine::HorizontalOf(typed->alignment), engine::HorizontalAlignment::Right);
    // The second argument is the answer for text without letters: two spaces give true and the
    // empty string gives false, each as passed. The Hangul and kana letters below override a true.
    EXPECT_TRUE(InputChat::ReadsRightToLeft("  ", true));
    EXPECT_FALSE(InputChat::ReadsRightToLeft("", false));
    EXPECT_FALSE(InputChat::ReadsRightToLeft("\xEC\x9C\xB7", true)) << "Hangul";
    EXPECT_FALSE(InputChat::ReadsRightToLeft("\xE3\x81\x82", true)) << "kana";

    engine::Localization::SetLanguage("ar");
    field->SetText("");
    EXPECT_EQ(engine::HorizontalOf(typed->alignment), engine::HorizontalAlignment::Right)
        << "an empty field follows the language";
}

TEST_F(InputChatTest, ArabicLineIsShownAndSentInItsDisplayForm) {
    engine::Localization::SetLanguage("ar");
    const std::string typedLine = "مرحبا يا صديقي";
    TypeLine(typedLine);
    const std::string shownLine = engine::RightToLeftText::DisplayForm(typedLine);
    // If both forms were equal, the checks below could not tell which of them was shown or sent.
    ASSERT_NE(shownLine, typedLine);
    EXPECT_EQ(field->text(), typedLine);
    EXPECT_EQ(shown->text(), shownLine);
    Tap({1100, 40});
    ASSERT_TRUE(Sync());
    EXPECT_EQ(ChatBodies(), (std::vector<std::string>{shownLine}));
}

}  // namespace
}  // namespace yut::test
