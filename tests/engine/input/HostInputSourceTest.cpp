/*
 * Checks how raw events of a host window become engine input. Each test feeds pointer, key, text
 * or focus events into a HostInputSource, lets the runtime step a frame, and reads the result
 * through the static Input functions. Events become visible at the next step, so the order of
 * feeding and stepping is part of what is tested. The source also remembers which pointers are
 * down, and its return value says whether an event fitted that state.
 */
#include "engine/input/HostInputSource.hpp"

#include <gtest/gtest.h>

#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"

namespace engine {
namespace {

// A drawable of 720 pixels from top to bottom on a display of 2 pixels per window coordinate.
class HostInputSourceTest : public ::testing::Test {
protected:
    HostInputSourceTest() { source.SetDrawable(720, 2.0f); }

    Runtime runtime;
    HostInputSource source{runtime.input()};
};

TEST_F(HostInputSourceTest, PointersBecomeTouchesInScreenPixelsFromTheBottomLeft) {
    EXPECT_TRUE(source.Pointer(7, PointerPhase::Down, {100, 60}));
    runtime.Step(0.02);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0) << "the host's ids map onto the lowest free touch";
    // Scaled by 2 and flipped: x is 100 * 2 = 200, y is 720 - 60 * 2 = 600.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(200, 600));
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the first pointer down is the primary button";

    EXPECT_TRUE(source.Pointer(3, PointerPhase::Down, {10, 10}));
    EXPECT_FALSE(source.Pointer(3, PointerPhase::Down, {10, 10})) << "already down";
    EXPECT_TRUE(source.Pointer(7, PointerPhase::Move, {110, 60}));
    runtime.Step(0.02);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Host pointer 3 gets finger 1, because pointer 7 still holds 0.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

    EXPECT_TRUE(source.Pointer(7, PointerPhase::Up, {110, 60}));
    EXPECT_TRUE(source.Pointer(3, PointerPhase::Cancel, {0, 0}));
    EXPECT_FALSE(source.Pointer(3, PointerPhase::Up, {0, 0})) << "no longer down";
    runtime.Step(0.02);
    // Both touches stay listed for this frame, so game code can see how they ended.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(source.pointersDown(), 0);

    // A pointer that is not down hovers: the mouse moves, no touch begins.
    EXPECT_TRUE(source.Pointer(1, PointerPhase::Move, {5, 5}));
    runtime.Step(0.02);
    runtime.Step(0.02);
    EXPECT_EQ(Input::touchCount(), 0);
    // Same conversion as for touches: 5 * 2 = 10 across, 720 - 5 * 2 = 710 up.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(10, 710));
}

TEST_F(HostInputSourceTest, KeysTextAndCompositionReachTheKeyboard) {
    auto& keyboard = runtime.input().keyboard();
    source.Key(Key::Backspace, true, false);
    source.Key(Key::Backspace, true, false);  // a second down without an up is the same press
    runtime.Step(0.02);
    EXPECT_TRUE(Input::GetKeyDown(Key::Backspace));
    // The last argument marks a repeat from the host: GetKeyDown stays false for it, while
    // GetKeyPressed reports it.
    source.Key(Key::Backspace, true, true);
    runtime.Step(0.02);
    EXPECT_FALSE(Input::GetKeyDown(Key::Backspace));
    EXPECT_TRUE(keyboard.GetKeyPressed(Key::Backspace)) << "the repeat presses again";
    source.Key(Key::Backspace, false, false);
    runtime.Step(0.02);
    EXPECT_TRUE(Input::GetKeyUp(Key::Backspace));

    // The syllable takes three UTF-8 bytes, yet the cursor after it is 1, so it counts characters.
    source.Composition("\xed\x95\x9c", 1);  // 한, being composed
    runtime.Step(0.02);
    EXPECT_EQ(Input::composition().text, "\xed\x95\x9c");
    EXPECT_EQ(Input::composition().cursor, 1);
    // No empty Composition() is sent first; the committed text alone has to clear it.
    source.Text("\xed\x95\x9c\xea\xb8\x80");  // 한글, committed
    runtime.Step(0.02);
    EXPECT_EQ(Input::inputString(), "\xed\x95\x9c\xea\xb8\x80");
    EXPECT_EQ(Input::composition().text, "") << "committing ends the composition";
}

TEST_F(HostInputSourceTest, LosingTheFocusEndsWhatTheHostWillNotEnd) {
    source.Pointer(0, PointerPhase::Down, {100, 100});
    source.Key(Key::LeftShift, true, false);
    source.Composition("k", 1);
    runtime.Step(0.02);
    ASSERT_TRUE(Input::GetMouseButton(0));
    ASSERT_TRUE(Input::GetKey(Key::LeftShift));

    // Once the focus is gone the host may never deliver the up events, so a held pointer or key
    // would stay down for good.
    source.FocusLost();
    runtime.Step(0.02);
    // Canceled rather than Ended, so that losing the window does not look like a completed tap.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKey(Key::LeftShift));
    EXPECT_EQ(Input::composition().text, "");
    EXPECT_FALSE(source.Pointer(0, PointerPhase::Up, {100, 100})) << "the cancelled pointer is not down";
    EXPECT_TRUE(source.Pointer(0, PointerPhase::Down, {100, 100})) << "and can go down again";
}

}  // namespace
}  // namespace engine
