#include "screens/ResultAside.hpp"

#include "PanelBuilder.hpp"
#include "engine/ui/UiSystem.hpp"

namespace yut::test {
namespace {

// The result pictures' holder over the board's centre, and the panels of players 1 (top right) and
// 2 (bottom left) on a 1280×720 screen.
class ResultAsideTest : public ScreenFixture {
protected:
    ResultAsideTest() {
        SeatRoom(2);
        PanelBuilder build(runtime);
        const std::pair<int, glm::vec2> seats[] = {{1, {980, 600}}, {2, {0, 0}}};
        for (const auto& [seat, at] : seats) {
            ProfileInfo* panel = build.Panel(*canvas, "Panel" + std::to_string(seat));
            engine::RectTransform& rect = *panel->gameObject().rectTransform();
            rect.SetAnchors({0, 0}, {0, 0});
            rect.SetPivot({0, 0});
            rect.SetAnchoredPosition(at);
            panel->InitProfile(status->room->userList[static_cast<std::size_t>(seat)], {});
            status->panels[static_cast<std::size_t>(seat)] = panel;
        }
        holder = &MakeRect(*canvas, "YutResult", {360, 380, 560, 200});
        aside = holder->AddComponent<ResultAside>();
        Step();
    }
    // The holder's centre on the screen, from the top-left corner.
    glm::vec2 CentreOnScreen() const {
        const auto r = engine::UiSystem::ScreenRectOf(*holder->rectTransform());
        return r ? glm::vec2(r->x + r->width / 2, r->y + r->height / 2) : glm::vec2(-1);
    }
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / 0.02 + 0.5); i < n; ++i) runtime.Step(0.02);
    }
    Object* holder = nullptr;
    ResultAside* aside = nullptr;
};

TEST_F(ResultAsideTest, TheMovePhaseTakesTheResultBesideItsPlayersPanelAndTheNextThrowBringsItBack) {
    DeliverThrow(1, 3);
    Run(0.5);
    EXPECT_EQ(CentreOnScreen(), glm::vec2(640, 240)) << "a throw result shows over the board's centre";

    DeliverState(301, 1);
    Run(0.1);
    EXPECT_GT(CentreOnScreen().x, 640.0f) << "on its way";
    Run(0.3);
    // Below the top-right panel (its centre at 1130, 60), half size.
    EXPECT_NEAR(CentreOnScreen().x, 1130, 0.5f);
    EXPECT_NEAR(CentreOnScreen().y, 60 + aside->besidePanel, 0.5f);
    EXPECT_FLOAT_EQ(holder->transform().localScale().x, aside->asideScale);

    DeliverThrow(2, 1);
    runtime.Step(0.02);  // the frame's update puts it back
    EXPECT_EQ(CentreOnScreen(), glm::vec2(640, 240));
    EXPECT_FLOAT_EQ(holder->transform().localScale().x, 1);

    DeliverState(301, 2);  // above the bottom-left panel (its centre at 150, 660)
    Run(0.4);
    EXPECT_NEAR(CentreOnScreen().x, 150, 0.5f);
    EXPECT_NEAR(CentreOnScreen().y, 660 - aside->besidePanel, 0.5f);
}

// A catch-up brings many messages in one frame: where the last leaves the result is where it goes.
TEST_F(ResultAsideTest, OfManyMessagesInOneFrameTheLastDecides) {
    DeliverState(301, 1);
    DeliverThrow(2, 1);
    DeliverState(301, 2);
    Run(0.4);
    EXPECT_NEAR(CentreOnScreen().x, 150, 0.5f);
    DeliverState(301, 1);
    DeliverThrow(1, 3);
    Run(0.4);
    EXPECT_EQ(CentreOnScreen(), glm::vec2(640, 240));
}

TEST_F(ResultAsideTest, APlayerWithoutAPanelAndOtherPhasesLeaveTheResultWhereItIs) {
    DeliverThrow(0, 3);
    DeliverState(301, 0);  // nobody's panel shows player 0
    DeliverState(300, 1);
    DeliverState(303, 1);
    Run(0.4);
    EXPECT_EQ(CentreOnScreen(), glm::vec2(640, 240));
    EXPECT_FLOAT_EQ(holder->transform().localScale().x, 1);
}

}  // namespace
}  // namespace yut::test
