/*
 * Feeds hand-made SDL events to the input source and reads the outcome from the input system.
 * Handle() takes window or finger coordinates, removes the side bars and turns the y axis over;
 * input.Update() then makes the events visible as the state of one frame. A test therefore handles
 * its events first, updates, and only then looks. The return value of Handle() tells whether an
 * event was taken.
 */
#include "engine/sdl/SdlInputSource.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace engine {
namespace {

// `which` names the device: SDL_TOUCH_MOUSEID marks a mouse event that SDL made up from a touch.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse's whole
// coordinates.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A 1600 × 720 window: the 1280 × 720 game area has bars of 160 on each side.
class SdlInputSourceTest : public ::testing::Test {
protected:
    SdlInputSourceTest() { source.SetLetterbox(Letterbox({1600, 720}, {1600, 720}, 16.0f / 9.0f)); }

    InputSystem input;
    SdlInputSource source{input};
};

TEST_F(SdlInputSourceTest, TheLeftMouseButtonIsTouchZeroAndThePrimaryButtonInGameAreaPixels) {
    // In x, 260 less the bar of 160 is 100; in y, 720 - 700 = 20 because the game counts from the
    // bottom.
    source.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 160 + 100, 700));
    input.Update();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(100, 20));  // bottom-left origin
    EXPECT_TRUE(input.GetMouseButtonDown(0));

    source.Handle(MouseMotion(160 + 110, 690));
    input.Update();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(110, 30));

    source.Handle(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 160 + 110, 690));
    input.Update();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
}

TEST_F(SdlInputSourceTest, OtherButtonsAreButtonsAndPressesOnTheBarsOrFromTouchesAreIgnored) {
    EXPECT_FALSE(source.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 300)));  // left bar
    // Such a press repeats a finger event that arrives by itself, so taking both would make two
    // touches of one.
    EXPECT_FALSE(source.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 500, 300, SDL_TOUCH_MOUSEID)));
    // The right button becomes button 1 and makes no touch. It also sets the mouse position: 800 -
    // 160 = 640 and 720 - 360 = 360.
    source.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 800, 360));
    input.Update();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_TRUE(input.GetMouseButtonDown(1));
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_EQ(input.mousePosition(), glm::vec2(640, 360));
}

TEST_F(SdlInputSourceTest, RealTouchesTakeTheLowestFreeFingerIds) {
    source.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 800, 360));  // the mouse holds 0
    // Half of 1600 is 800, less the bar 640. The next finger gives 0.25 × 1600 - 160 = 240.
    source.Handle(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    source.Handle(Finger(SDL_FINGERDOWN, 78, 0.25f, 0.5f));
    input.Update();
    ASSERT_EQ(input.touchCount(), 3);
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    EXPECT_EQ(input.GetTouch(1).position, glm::vec2(640, 360));
    EXPECT_EQ(input.GetTouch(2).fingerId, 2);
    EXPECT_EQ(input.GetTouch(2).position, glm::vec2(240, 360));

    source.Handle(Finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
    // Two updates let the ended touch pass before a new finger lands. Id 1 is then free again,
    // while the mouse still holds 0 and finger 78 holds 2.
    input.Update();
    input.Update();
    source.Handle(Finger(SDL_FINGERDOWN, 79, 0.5f, 0.25f));
    input.Update();
    EXPECT_EQ(input.GetTouch(input.touchCount() - 1).fingerId, 1);
    // A motion for a finger with no press before it has no touch to move and is refused.
    EXPECT_FALSE(source.Handle(Finger(SDL_FINGERMOTION, 1234, 0.1f, 0.1f)));  // never went down
}

TEST_F(SdlInputSourceTest, KeysTextAndCompositionReachTheKeyboard) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_RETURN;
    source.Handle(key);
    SDL_Event letter{};
    letter.type = SDL_KEYDOWN;
    letter.key.keysym.sym = SDLK_a;
    source.Handle(letter);
    SDL_Event editing{};
    editing.type = SDL_TEXTEDITING;
    std::strcpy(editing.edit.text, "ㅇ");
    // The cursor counts characters, not bytes: this letter takes three bytes in UTF-8, and the
    // position after it is 1.
    editing.edit.start = 1;
    source.Handle(editing);
    input.Update();
    EXPECT_TRUE(input.keyboard().GetKeyDown(Key::Return));
    EXPECT_TRUE(input.keyboard().GetKeyDown(Key::A));
    EXPECT_EQ(input.keyboard().composition().text, "ㅇ");
    EXPECT_EQ(input.keyboard().composition().cursor, 1);

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "윷");
    source.Handle(text);
    input.Update();
    EXPECT_EQ(input.keyboard().inputString(), "윷");
    // Committed text ends the composition, so the unfinished letter must be gone in the same
    // frame.
    EXPECT_TRUE(input.keyboard().composition().text.empty());
    EXPECT_EQ(SdlInputSource::KeyOf(SDLK_F13), Key::Unknown);
}

}  // namespace
}  // namespace engine
