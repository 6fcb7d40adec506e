#pragma once
// The desktop window: resizable, sharp on high-density displays (it draws in drawable pixels),
// with the game area letterboxed to the reference aspect in the middle. It owns the window's
// render backend and its input source; PumpEvents feeds input, follows resizes and notes a
// request to close.
//
//   std::string whyNot;
//   auto window = engine::SdlWindow::Open({.title = "Yut Nori", .width = 1280, .height = 720}, runtime.input(),
//   whyNot); if (!window) { std::cerr << "no window: " << whyNot; ... }        // e.g. no display
//   window->onGameAreaChanged = [&](int w, int h) { render.SetScreenSize(w, h); };
//   render.AddBackend(window->backend());
//   for (;;) { window->PumpEvents(); if (window->closeRequested()) break; runtime.Step(dt); }
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Letterbox.hpp"

struct SDL_Window;

namespace engine {

class InputSystem;
class SdlInputSource;
class SdlRenderBackend;

class SdlWindow {
public:
    struct Options {
        std::string title = "Yut Nori";
        int width = 1280;  // window coordinates
        int height = 720;
        float aspect = 16.0f / 9.0f;
    };

    // Whether a display can be reached: SDL_VIDEODRIVER names a driver, or DISPLAY or WAYLAND_DISPLAY
    // is set. `whyNot` says what is missing.
    static bool DisplayConfigured(std::string& whyNot);
    // nullptr with `whyNot` when there is no display or the window cannot be made.
    static std::unique_ptr<SdlWindow> Open(const Options& options, InputSystem& input, std::string& whyNot);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Handles every pending event.
    void PumpEvents();
    // The user asked to close the window (its close button, or the platform's quit).
    bool closeRequested() const { return closeRequested_; }

    const Letterbox& letterbox() const { return box_; }
    const std::shared_ptr<SdlRenderBackend>& backend() const { return backend_; }
    SDL_Window* handle() const { return window_; }
    // Called with the game area's new size in pixels whenever it changes.
    std::function<void(int width, int height)> onGameAreaChanged;

private:
    SdlWindow(SDL_Window* window, InputSystem& input, float aspect);
    void UpdateLetterbox();

    SDL_Window* window_;
    float aspect_;
    std::shared_ptr<SdlRenderBackend> backend_;
    std::unique_ptr<SdlInputSource> input_;
    Letterbox box_;
    bool closeRequested_ = false;
};

}  // namespace engine
