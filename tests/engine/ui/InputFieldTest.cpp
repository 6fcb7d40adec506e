#include "engine/ui/InputField.hpp"

#include "UiFixture.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace engine::test {
namespace {

using Lines = std::vector<std::string>;

class InputFieldTest : public UiFixture {
protected:
    InputFieldTest() {
        Object& canvas = MakeCanvas();
        // The field's box is 400×40 at (100, 100); its label fills it, 20 units per line, so the
        // recording renderer's code points are 10 pixels wide.
        Object& box = MakeRect(canvas, "Field", {100, 100, 400, 40});
        box.AddComponent<Image>();
        label = Make<Text>(box, "Text", {0, 0, 400, 40});
        label->fontSize = 20;
        label->alignment = TextAnchor::MiddleLeft;
        hint = Make<Text>(box, "Placeholder", {0, 0, 400, 40});
        hint->SetText("Say something");
        field = box.AddComponent<InputField>();
        field->textComponent = label;
        field->placeholder = hint;
        field->onValueChanged.Add([this](const std::string& now) { changes.push_back(now); });
        field->onEndEdit.Add([this](const std::string& line) { ends.push_back(line); });
        field->onSubmit.Add([this](const std::string& line) { submits.push_back(line); });
        Step();
    }

    // A focused field ends its edit when the runtime goes; let it while the journals still exist.
    void TearDown() override { field->DeactivateInputField(); }

    bool textInputActive() { return runtime.input().keyboard().textInputActive; }
    void Press(Key key) {
        input.PressKey(key);
        Step(2);
    }

    Text* label = nullptr;
    Text* hint = nullptr;
    InputField* field = nullptr;
    Lines changes, ends, submits;
};

TEST_F(InputFieldTest, TypingWithCompositionBackspaceAndEnterSubmits) {
    EXPECT_FALSE(textInputActive());
    Tap({450, 120});
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(textInputActive());

    input.Type("ab");
    Step();
    EXPECT_EQ(field->text(), "ab");
    EXPECT_FALSE(hint->enabled());

    // An input method composing a syllable: shown at the caret, not part of the text, and it
    // owns the editing keys meanwhile.
    input.Compose("ㅎ", 1);
    Step();
    input.Compose("하", 1);
    input.PressKey(Key::Backspace);
    Step(2);
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(label->text(), "ab하");
    input.Compose("", 0);
    input.Type("한");
    Step();
    EXPECT_EQ(field->text(), "ab한");
    EXPECT_EQ(label->text(), "ab한");

    Press(Key::Backspace);  // the whole syllable, not a byte of it
    EXPECT_EQ(field->text(), "ab");
    Press(Key::Left);
    input.Type("X");
    Step();
    EXPECT_EQ(field->text(), "aXb");
    EXPECT_EQ(changes, (Lines{"ab", "ab한", "ab", "aXb"}));
    EXPECT_TRUE(ends.empty());

    Press(Key::Return);
    EXPECT_EQ(submits, (Lines{"aXb"}));
    EXPECT_EQ(ends, (Lines{"aXb"}));
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(textInputActive());
    input.Type("lost");  // nobody is typing into it now
    Step();
    EXPECT_EQ(field->text(), "aXb");
}

TEST_F(InputFieldTest, AHeldEditingKeyActsAgainAtEachRepeatAndOnlyWhileHeld) {
    Tap({450, 120});
    input.Type("abcdef");
    Step();
    input.KeyDown(Key::Backspace);
    Step();
    EXPECT_EQ(field->text(), "abcde");
    Step();
    EXPECT_EQ(field->text(), "abcde") << "held without a repeat: nothing more";
    for (int i = 0; i < 2; ++i) {
        input.RepeatKey(Key::Backspace);
        Step();
    }
    EXPECT_EQ(field->text(), "abc");
    input.KeyUp(Key::Backspace);
    Step();
    input.RepeatKey(Key::Backspace);  // a repeat that arrives after the release
    Step();
    EXPECT_EQ(field->text(), "abc");
    input.KeyDown(Key::Left);
    Step();
    input.RepeatKey(Key::Left);
    Step();
    input.KeyUp(Key::Left);
    Step();
    input.Type("X");
    Step();
    EXPECT_EQ(field->text(), "aXbc");
}

TEST_F(InputFieldTest, SelectionLimitAndDeleteEditLikeATextBox) {
    field->characterLimit = 5;
    Tap({450, 120});
    input.Type("가나다라마바");  // cut at the limit, in code points
    Step();
    EXPECT_EQ(field->text(), "가나다라마");

    // Shift+Left twice selects the last two; typing replaces them.
    input.KeyDown(Key::LeftShift);
    Press(Key::Left);
    Press(Key::Left);
    input.KeyUp(Key::LeftShift);
    Step();
    EXPECT_EQ(field->selectionAnchor(), field->text().size());
    input.Type("xyz");  // room for three once the two are gone
    Step();
    EXPECT_EQ(field->text(), "가나다xy");

    Press(Key::Home);
    Press(Key::Delete);
    EXPECT_EQ(field->text(), "나다xy");
    input.KeyDown(Key::LeftControl);
    Press(Key::A);
    input.KeyUp(Key::LeftControl);
    Press(Key::Backspace);
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(hint->enabled());
    // Line breaks and other control characters never enter a one-line field.
    input.Type("a\nb\tc");
    Step();
    EXPECT_EQ(field->text(), "abc");
}

TEST_F(InputFieldTest, TappingElsewhereEndsEditingAndSetTextNotifiesOnlyChanges) {
    Tap({450, 120});
    input.Type("hi");
    Step();
    Tap({900, 600});
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(textInputActive());
    EXPECT_EQ(ends, (Lines{"hi"}));

    changes.clear();
    field->SetText("hi");
    field->SetText("");
    field->SetTextWithoutNotify("quiet");
    EXPECT_EQ(changes, (Lines{""}));
    EXPECT_EQ(label->text(), "quiet");
}

TEST_F(InputFieldTest, CaretSelectionAndCompositionAreDrawnOverTheText) {
    const auto marks = [&](UiDrawKind kind) {
        std::vector<Rect> found;
        for (const auto& item : Collect().items()) {
            if (item.kind != kind) continue;
            glm::vec2 low{1e9f}, high{-1e9f};
            for (const auto& v : drawn.VerticesOf(item)) {
                low = glm::min(low, v.position);
                high = glm::max(high, v.position);
            }
            found.push_back({low.x, low.y, high.x - low.x, high.y - low.y});
        }
        return found;
    };
    EXPECT_TRUE(marks(UiDrawKind::Caret).empty());

    // Tapping at x = 125 puts the caret between the second and third code point (10 px each).
    field->SetText("abcd");
    Tap({125, 120});
    ASSERT_EQ(field->caretPosition(), 2u);
    auto caret = marks(UiDrawKind::Caret);
    ASSERT_EQ(caret.size(), 1u);
    EXPECT_FLOAT_EQ(caret[0].x, 120 - 1);  // two units wide, centred on the caret
    EXPECT_FLOAT_EQ(caret[0].width, 2);
    EXPECT_FLOAT_EQ(caret[0].y, 720 - 130);  // the 20-unit line centred in the 40-unit box
    EXPECT_FLOAT_EQ(caret[0].height, 20);

    // It blinks: off in the second half of each period.
    Step(static_cast<int>(60 / field->caretBlinkRate / 2) + 1);
    EXPECT_TRUE(marks(UiDrawKind::Caret).empty());

    input.Compose("하나", 1);
    Step();
    const auto underline = marks(UiDrawKind::Composition);
    ASSERT_EQ(underline.size(), 1u);
    EXPECT_FLOAT_EQ(underline[0].x, 120);
    EXPECT_FLOAT_EQ(underline[0].width, 20);
    input.Compose("", 0);
    Step();

    input.KeyDown(Key::LeftShift);
    Press(Key::End);
    const auto selection = marks(UiDrawKind::Selection);
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_FLOAT_EQ(selection[0].x, 120);
    EXPECT_FLOAT_EQ(selection[0].width, 20);
    EXPECT_TRUE(marks(UiDrawKind::Caret).empty());
}

// A line that begins with a right-to-left letter is drawn from its right end: the caret after the
// last letter typed stands at the line's left end, the one after its first letter one letter in from
// the right.
TEST_F(InputFieldTest, CaretOfRightToLeftTextStandsAtTheVisualEndOfWhatWasTyped) {
    const auto caretX = [&] {
        for (const auto& item : Collect().items()) {
            if (item.kind != UiDrawKind::Caret) continue;
            float low = 1e9f;
            for (const auto& v : drawn.VerticesOf(item)) low = std::min(low, v.position.x);
            return low + 1;  // two units wide, centred on the caret
        }
        return -1.0f;
    };
    Tap({450, 120});
    field->SetText("abcd");
    Press(Key::End);
    const float ltrEnd = caretX();
    Press(Key::Home);
    const float ltrStart = caretX();
    ASSERT_FLOAT_EQ(ltrEnd - ltrStart, 40);

    field->SetText("\u0643\u062A\u0627\u0628");  // four Arabic letters, drawn as four glyphs (no ligature)
    Press(Key::End);
    EXPECT_FLOAT_EQ(caretX(), ltrStart) << "after the last letter: the left end";
    Press(Key::Home);
    Press(Key::Right);
    EXPECT_FLOAT_EQ(caretX(), ltrStart + 30) << "after the first letter: one letter from the right end";
}

}  // namespace
}  // namespace engine::test
