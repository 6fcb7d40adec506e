/*
 * Opens real SDL windows and checks two things: that events pushed into SDL's queue reach the
 * input system and the close flag once pumped, and that a window's pixels agree with an offscreen
 * surface given the same frame. The second test needs an X display and skips itself without one.
 */
#include "engine/sdl/SdlWindow.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/input/InputSystem.hpp"
#include "engine/render/RenderFrame.hpp"
#include "engine/sdl/SdlRenderBackend.hpp"

namespace engine {
namespace {

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        // The old value is copied because the setenv below may invalidate the pointer getenv
        // returned.
        if (had_) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (had_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            // A variable that was unset before is removed again, since setting it to an empty
            // string would not be the same state.
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object; a string literal does.
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// Two overlapping triangles and a clear: enough to see rasterising differences.
RenderFrame TestFrame(int width, int height) {
    RenderFrame frame;
    frame.Reset(width, height);
    frame.Clear({0.2f, 0.1f, 0.3f, 1}, std::nullopt, "Camera");
    const DrawVertex triangles[] = {{{10, 10}, {255, 0, 0, 255}, {}},   {{150, 20}, {255, 200, 0, 255}, {}},
                                    {{40, 110}, {255, 0, 0, 255}, {}},  {{60, 30}, {0, 90, 255, 160}, {}},
                                    {{200, 80}, {0, 90, 255, 160}, {}}, {{80, 115}, {0, 90, 255, 160}, {}}};
    frame.AddTriangles(nullptr, triangles, {}, std::nullopt, "Shapes", "");
    return frame;
}

TEST(SdlWindowTest, OpensWithALetterboxedGameAreaAndNotesARequestToClose) {
    InputSystem input;
    std::string whyNot;
    auto window = SdlWindow::Open({"Yut Nori test", 1600, 720, 16.0f / 9.0f}, input, whyNot);
    ASSERT_TRUE(window) << whyNot;
    // At 16:9 a height of 720 allows a width of 1280; the 320 columns left over are split into
    // bars of 160 on either side.
    EXPECT_EQ(window->letterbox().area(), (PixelRect{160, 0, 1280, 720}));

    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 800;
    press.button.y = 360;
    SDL_PushEvent(&press);
    window->PumpEvents();
    // The press shows up only after both steps: PumpEvents takes it from SDL's queue, then Update
    // makes it this frame's button state.
    input.Update();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_FALSE(window->closeRequested());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    window->PumpEvents();
    EXPECT_TRUE(window->closeRequested());
}

TEST(SdlWindowTest, AWindowOnARealDisplayShowsTheSamePictureAsTheOffscreenSurface) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') GTEST_SKIP() << "no X display (run under xvfb-run to check the window)";
    // Set before the window opens, so that SDL picks the x11 driver, and declared before it, so
    // the window is destroyed while the variable still holds.
    ScopedEnv x11("SDL_VIDEODRIVER", "x11");
    InputSystem input;
    std::string whyNot;
    auto window = SdlWindow::Open({"Yut Nori test", 256, 144, 16.0f / 9.0f}, input, whyNot);
    ASSERT_TRUE(window) << whyNot;
    const PixelRect area = window->letterbox().area();
    const RenderFrame frame = TestFrame(area.width, area.height);
    window->backend()->Draw(frame);
    const Bitmap shown = window->backend()->ReadPixels();
    std::string error;
    auto offscreen = SdlRenderBackend::CreateOffscreen(area.width, area.height, error);
    ASSERT_TRUE(offscreen) << error;
    offscreen->Draw(frame);
    const Bitmap drawn = offscreen->ReadPixels();
    ASSERT_EQ(shown.width(), drawn.width());
    std::size_t different = 0;
    for (std::size_t i = 0; i < drawn.pixels().size(); i += 4) {
        // Alpha is left out, and the break counts a pixel once however many of its channels
        // differ.
        for (std::size_t k = 0; k < 3; ++k) {
            if (std::abs(shown.pixels()[i + k] - drawn.pixels()[i + k]) > 24) {
                ++different;
                break;
            }
        }
    }
    // Edges may fall on either side of a pixel; the insides must agree.
    EXPECT_LT(static_cast<double>(different) / static_cast<double>(drawn.pixels().size() / 4), 0.02)
        << window->backend()->rendererName() << " against the software renderer";
}

}  // namespace
}  // namespace engine
