/*
 * Checks the frame by frame behaviour of touches, mouse and keyboard, using SimulatedInput in
 * place of a host. Calls on the simulator only queue events; the next runtime step takes them in,
 * and Input then shows the state of that frame. A press and its release never fall into the same
 * frame, so code that looks once per frame cannot miss a short tap. The keyboard tests at the end
 * apply the same rule to keys, and follow text and composition as well.
 */
#include "engine/input/InputSystem.hpp"

#include <gtest/gtest.h>

#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/SimulatedInput.hpp"

namespace engine {
namespace {

class InputSystemTest : public ::testing::Test {
protected:
    Runtime runtime;
    SimulatedInput input{runtime};
};

TEST_F(InputSystemTest, TouchGoesThroughItsPhasesOneFrameEachAndDrivesTheMouse) {
    input.TouchBegin(3, {10, 20});
    EXPECT_EQ(Input::touchCount(), 0);  // not before the next input update
    runtime.Step(0.02);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(10, 20));

    runtime.Step(0.02);
    // Began lasts a single frame; with no new event the touch turns Stationary while the button
    // stays held.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    input.TouchMove(3, {15, 20});
    runtime.Step(0.02);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is measured from the previous position: 15 - 10 = 5 across, 20 - 20 = 0 up.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(5, 0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(15, 20));

    input.TouchEnd(3);
    runtime.Step(0.02);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    // The ended touch was still listed for one frame; this step removes it.
    runtime.Step(0.02);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputSystemTest, TapWithinOneFrameIsSeenOverTwoFrames) {
    input.TouchBegin(0, {1, 1});
    // Begin and end are queued before the same step, so the end is held back until the following
    // one.
    input.TouchEnd(0);
    runtime.Step(0.02);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    runtime.Step(0.02);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    // The second argument is the button, and the same spreading over two frames applies to button
    // 1.
    input.Click({5, 5}, 1);
    runtime.Step(0.02);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButtonUp(1));
    runtime.Step(0.02);
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(InputSystemTest, OnlyTheFirstFingerDrivesTheMouseAndCancelEndsATouch) {
    input.TouchBegin(0, {1, 1});
    input.TouchBegin(1, {9, 9});
    runtime.Step(0.02);
    EXPECT_EQ(Input::touchCount(), 2);
    // The second finger at (9, 9) leaves the mouse with the first one.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(1, 1));
    // Cancelling the finger that does not drive the mouse must not release button 0.
    input.TouchCancel(1);
    input.TouchMove(0, {2, 2});
    runtime.Step(0.02);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(2, 2));
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range: a default touch
}

TEST_F(InputSystemTest, StateIsReadableFromUpdateOfTheSameFrame) {
    struct Reader : Component {
        // Latched, because GetMouseButtonDown is true in one frame only and the test looks after
        // the step.
        bool sawDown = false;
        void Update() override { sawDown = sawDown || Input::GetMouseButtonDown(0); }
    };
    auto* reader = runtime.CreateObject("r").AddComponent<Reader>();
    runtime.Step(0.02);
    input.MouseDown({3, 4});
    // A single step has to be enough, which holds only if input is taken in before the components'
    // Update of that frame.
    runtime.Step(0.02);
    EXPECT_TRUE(reader->sawDown);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(KeyboardTest, KeysPressedWithinOneFrameAreSeenOverTwoFramesAndTextLastsOneFrame) {
    Runtime runtime;
    SimulatedInput input(runtime.input());
    // Queues the press and the release together; the release shows up one step later.
    input.PressKey(Key::Return);
    input.Type("안녕");
    // Text typed in pieces before one step is joined in order.
    input.Type("!");
    runtime.Step(0.02);
    EXPECT_TRUE(Input::GetKeyDown(Key::Return));
    EXPECT_TRUE(Input::GetKey(Key::Return));
    EXPECT_FALSE(Input::GetKeyUp(Key::Return));
    EXPECT_EQ(Input::inputString(), "안녕!");

    runtime.Step(0.02);
    EXPECT_FALSE(Input::GetKeyDown(Key::Return));
    EXPECT_TRUE(Input::GetKeyUp(Key::Return));
    EXPECT_FALSE(Input::GetKey(Key::Return));
    EXPECT_EQ(Input::inputString(), "") << "committed text is seen in one frame only";

    // An input method composing: the composition stays until it changes, then the commit arrives.
    input.Compose("ㅎ", 1);
    runtime.Step(0.02);
    EXPECT_EQ(Input::composition().text, "ㅎ");
    runtime.Step(0.02);
    EXPECT_EQ(Input::composition().text, "ㅎ");
    // An empty composition ends the one in progress; the committed syllable follows in the same
    // frame, so the two are never shown together.
    input.Compose("", 0);
    input.Type("한");
    runtime.Step(0.02);
    EXPECT_EQ(Input::composition().text, "");
    EXPECT_EQ(Input::inputString(), "한");
    EXPECT_FALSE(Input::GetKey(Key::Escape));
}

}  // namespace
}  // namespace engine
