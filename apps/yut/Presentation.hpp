#pragma once
// What the desktop host shows: a window when a display exists, otherwise (or with --headless) the
// recording backends, whose run prints only the transcript. Shared by `yut play` and `yut client`:
//
//   --headless            no window, even with a display
//   --screenshot FILE     save one frame as PNG (from the window, or rendered offscreen) ...
//   --at SECONDS          ... the first frame at or after this frame time (default 0), then go on
//   --size WxH            the window's size, or the capture size offscreen (default 1280x720)
//   --inspect FILE        write the live scene as JSON four times a second (engine/scenedump/LiveSceneDump.hpp)
//
//   DisplayOptions display;
//   AddDisplayOptions(*cmd, display);
//   ...
//   Presentation screen(module.runtime(), display, "yut play");   // before Boot
//   loop.beforeFrame = [&] { screen.BeforeFrame(); };
//   loop.afterFrame = [&] { screen.AfterFrame(); };
//   loop.closeRequested = [&] { return screen.closeRequested(); };
#include <chrono>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "CommandLine.hpp"  // MainStarted()

namespace engine {
class LiveSceneDump;
class RecordingRenderBackend;
class RenderSystem;
class Runtime;
class SdlWindow;
}  // namespace engine

namespace yut::app {

struct DisplayOptions {
    bool headless = false;
    std::string screenshot;
    double at = 0;
    std::string size = "1280x720";
    int width = 1280;
    int height = 720;
    std::string inspect;
};

// Adds --headless, --screenshot, --at and --size to a subcommand (the size is checked and parsed).
void AddDisplayOptions(CLI::App& command, DisplayOptions& options);

class Presentation {
public:
    // Opens the window (or prints a one-line notice on standard error and runs headless when there
    // is no display) and installs the matching render, text and picture services; the window's
    // audio output follows once the first frame is shown.
    Presentation(engine::Runtime& runtime, const DisplayOptions& options, const std::string& command);
    ~Presentation();
    Presentation(const Presentation&) = delete;
    Presentation& operator=(const Presentation&) = delete;

    bool windowed() const { return window_ != nullptr; }
    // Window events (input, resizes, a close request), before a frame is stepped.
    void BeforeFrame();
    // After a frame: the screenshot when it is due, the first frame's timing.
    void AfterFrame();
    bool closeRequested() const;
    // After the run: whether a --screenshot was asked for and not saved (the run ended before its
    // frame, or saving failed). The first case is said on standard error here; a failed save was
    // said when it happened.
    bool ScreenshotMissing() const;
    bool ScreenshotSaved() const { return screenshotSaved_; }

private:
    void TakeHeadlessScreenshot();
    void MapInspectorToWindow();

    engine::Runtime& runtime_;
    DisplayOptions options_;
    std::string command_;
    std::unique_ptr<engine::SdlWindow> window_;
    std::shared_ptr<engine::RecordingRenderBackend> recording_;
    std::unique_ptr<engine::LiveSceneDump> inspector_;
    bool screenshotDone_ = false;
    bool screenshotRequested_ = false;
    bool screenshotSaved_ = false;
    long frames_ = 0;
    std::chrono::steady_clock::time_point created_;
    double windowMs_ = 0;
    double servicesMs_ = 0;
};

}  // namespace yut::app
