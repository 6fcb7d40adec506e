/*
 * Checks that the area rises by the height of the on-screen keyboard and drops back when the
 * keyboard goes, by writing the keyboard service's rectangle and stepping frames.
 */
#include "screens/KeyboardTrackingArea.hpp"

#include "ScreenFixture.hpp"
#include "engine/ui/OnScreenKeyboard.hpp"

namespace yut::test {
namespace {

class KeyboardTrackingAreaTest : public ScreenFixture {};

TEST_F(KeyboardTrackingAreaTest, FollowsTheKeyboardHeightOnlyWhenItChanges) {
    Object& area = MakeRect(*canvas, "ChatArea", {0, 0, 1280, 80});
    area.AddComponent<KeyboardTrackingArea>();
    auto& keyboard = runtime.services().Get<engine::OnScreenKeyboard>();
    Step();
    EXPECT_EQ(area.rectTransform()->anchoredPosition(), glm::vec2(0, 0));

    keyboard.area = {0, 0, 1280, 600};
    Step();
    EXPECT_EQ(area.rectTransform()->anchoredPosition(), glm::vec2(0, 600));

    // The same height again moves nothing, so a layout that moved the area keeps it.
    area.rectTransform()->SetAnchoredPosition({30, 20});
    Step(3);
    EXPECT_EQ(area.rectTransform()->anchoredPosition(), glm::vec2(30, 20));

    // An empty rectangle has height 0, a change from 600, so the position is written again and the
    // {30, 20} set above is lost.
    keyboard.area = {};
    Step();
    EXPECT_EQ(area.rectTransform()->anchoredPosition(), glm::vec2(0, 0));
}

}  // namespace
}  // namespace yut::test
