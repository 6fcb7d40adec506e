#include "engine/ui/Text.hpp"

#include "UiFixture.hpp"

namespace engine::test {
namespace {

// What a localized text does: every write goes through its own conversion.
class ShoutingText : public Text {
public:
    void SetText(std::string value) override {
        ++writes;
        for (char& c : value) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        Text::SetText(std::move(value));
    }
    int writes = 0;
};

class TextTest : public UiFixture {
protected:
    TextTest() : canvas(MakeCanvas()) {}

    Rect DrawnBounds() {
        const auto v = drawn.VerticesOf(Collect().items()[0]);
        return {v[0].position.x, v[2].position.y, v[2].position.x - v[0].position.x, v[0].position.y - v[2].position.y};
    }
    Object& canvas;
};

TEST_F(TextTest, DerivedTextsInterceptEveryWriteButNotTheBaseWrite) {
    auto* label = Make<ShoutingText>(canvas, "Label", {0, 0, 200, 40});
    Text& asText = *label;
    asText.SetText("hello");  // through the base type: still the derived write
    EXPECT_EQ(label->text(), "HELLO");
    label->SetText("hello");  // converted from what is assigned, not from the stored text
    EXPECT_EQ(label->text(), "HELLO");
    EXPECT_EQ(label->writes, 2);
    label->Text::SetText("authored");  // a loader restoring the stored text
    EXPECT_EQ(label->text(), "authored");
    EXPECT_EQ(label->writes, 2);
}

TEST_F(TextTest, WrapsToTheRectangleAndAlignsTheBlockInIt) {
    auto* label = Make<Text>(canvas, "Chat", {100, 100, 100, 200});
    label->fontSize = 20;  // 10-pixel code points, 20-pixel lines
    label->SetText("one two three");
    struct Case {
        TextAnchor alignment;
        HorizontalWrapMode wrap;
        Rect bounds;  // window pixels
    };
    const Case cases[] = {
        // "one two" / "three": 70 × 40 at the top-left of the box (y = 720 - 300).
        {TextAnchor::UpperLeft, HorizontalWrapMode::Wrap, {100, 420, 70, 40}},
        {TextAnchor::LowerRight, HorizontalWrapMode::Wrap, {130, 580, 70, 40}},
        {TextAnchor::MiddleCenter, HorizontalWrapMode::Wrap, {115, 500, 70, 40}},
        // Unwrapped it runs past the box: one 130-pixel line centred on it.
        {TextAnchor::MiddleCenter, HorizontalWrapMode::Overflow, {85, 510, 130, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        label->alignment = c.alignment;
        label->horizontalOverflow = c.wrap;
        EXPECT_EQ(DrawnBounds(), c.bounds);
    }
    EXPECT_EQ(RecordingTextRenderer::Lines("one two three", label->SettingsAt(1)),
              (std::vector<std::string>{"one two three"}));
    label->horizontalOverflow = HorizontalWrapMode::Wrap;
    EXPECT_EQ(RecordingTextRenderer::Lines("one two three", label->SettingsAt(1)),
              (std::vector<std::string>{"one two", "three"}));
    EXPECT_EQ(RecordingTextRenderer::Lines("abcdefghijklm\nx", label->SettingsAt(1)),
              (std::vector<std::string>{"abcdefghij", "klm", "x"}));
    EXPECT_EQ(label->PreferredSize(1), glm::vec2(70, 40));
}

// A line without a space far wider than its box is cut at every full line in one pass: a
// recount of the rest at each cut would take minutes here.
TEST_F(TextTest, WrapsAMegabyteWithoutASpaceInLinearTime) {
    auto* label = Make<Text>(canvas, "Chat", {0, 0, 100, 40});
    label->fontSize = 20;  // ten code points a line
    std::string word;
    for (int i = 0; i < (1 << 19); ++i) word += "\uD55C";  // 1.5 MB, 524,288 code points
    const auto lines = RecordingTextRenderer::Lines(word, label->SettingsAt(1));
    ASSERT_EQ(lines.size(), (std::size_t{1} << 19) / 10 + 1);
    EXPECT_EQ(lines.front(), word.substr(0, 30));
    EXPECT_EQ(lines.back(), word.substr(0, 3 * ((1 << 19) % 10)));
}

}  // namespace
}  // namespace engine::test
