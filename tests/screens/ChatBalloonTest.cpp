#include "screens/ChatBalloon.hpp"

#include "ScreenFixture.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace yut::test {
namespace {

class ChatBalloonTest : public ScreenFixture {
protected:
    ChatBalloonTest() {
        Object& object = MakeRect(*canvas, "Balloon", {0, 0, 200, 80});
        object.SetActive(false);  // balloons start hidden
        image = object.AddComponent<engine::Image>();
        text = Make<engine::Text>(object, "Text", {0, 0, 200, 80});
        balloon = object.AddComponent<ChatBalloon>();
        runtime.Step(0.0);
    }
    // What the panel does with a chat line.
    void ShowLine(const std::string& line) {
        balloon->gameObject().SetActive(true);
        balloon->Show(line);
    }
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / 0.02 + 0.5); i < n; ++i) runtime.Step(0.02);
    }
    bool shown() const { return balloon->gameObject().activeSelf(); }

    engine::Image* image = nullptr;
    engine::Text* text = nullptr;
    ChatBalloon* balloon = nullptr;
};

TEST_F(ChatBalloonTest, FadesInStaysAndFadesOutThenHidesItself) {
    ShowLine("안녕하세요");
    EXPECT_EQ(balloon->image.get(), image);
    EXPECT_EQ(balloon->balloon.get(), text);
    EXPECT_EQ(text->text(), "안녕하세요");
    EXPECT_FLOAT_EQ(image->color.a, 0);
    EXPECT_DOUBLE_EQ(balloon->time, 2.5);

    Run(0.3);
    EXPECT_EQ(image->color, glm::vec4(1, 1, 1, 1));
    Run(2.2);  // 2.5 s: the hide begins
    EXPECT_TRUE(shown());
    EXPECT_FLOAT_EQ(image->color.a, 1);
    Run(0.1);
    EXPECT_TRUE(shown());
    EXPECT_LT(image->color.a, 1);
    Run(0.2);
    EXPECT_FALSE(shown());
    EXPECT_DOUBLE_EQ(balloon->time, 0);
    EXPECT_FLOAT_EQ(image->color.a, 0);
    EXPECT_EQ(text->color.a, 1);  // only the background fades
}

TEST_F(ChatBalloonTest, SecondLineWhileShownOnlyReplacesTheText) {
    ShowLine("first");
    Run(1.5);
    ShowLine("second");
    EXPECT_EQ(text->text(), "second");
    Run(1.1);  // 2.6 s after the first show
    EXPECT_TRUE(shown());
    EXPECT_LT(image->color.a, 1);  // hiding on the first line's time
    Run(0.2);
    EXPECT_FALSE(shown());
}

TEST_F(ChatBalloonTest, EnabledAgainWhileShowingShowsAtOnceAndForgetsTheOldTimer) {
    ShowLine("first");
    Run(1.0);
    balloon->gameObject().SetActive(false);  // switched off from outside
    Run(0.5);
    ShowLine("again");
    EXPECT_EQ(image->color, glm::vec4(1, 1, 1, 1));  // no fade in
    Run(1.5);                                        // past where the first timer would have fired (2.5 s)
    EXPECT_TRUE(shown());
    EXPECT_FLOAT_EQ(image->color.a, 1);
    Run(1.1);  // 2.6 s after the second show: fading
    EXPECT_LT(image->color.a, 1);
    Run(0.2);
    EXPECT_FALSE(shown());

    ShowLine("fresh");  // hidden by itself: a fresh show fades in again
    EXPECT_FLOAT_EQ(image->color.a, 0);
}

TEST_F(ChatBalloonTest, EnabledDuringTheFadeOutTurnsOpaqueAndWaitsAFullShowAgain) {
    ShowLine("first");
    Run(2.6);
    ASSERT_LT(image->color.a, 1);
    balloon->gameObject().SetActive(false);
    ShowLine("again");
    EXPECT_EQ(image->color, glm::vec4(1, 1, 1, 1));
    Run(2.4);
    EXPECT_TRUE(shown());
    EXPECT_FLOAT_EQ(image->color.a, 1);
    Run(0.4);
    EXPECT_FALSE(shown());
}

}  // namespace
}  // namespace yut::test
