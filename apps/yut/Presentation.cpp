/*
 * Parses the display options and gives a run its screen: a window with its own backend, or a
 * recording backend when there is none. The constructor picks one of the two, and BeforeFrame and
 * AfterFrame then run around every frame. They share the screenshot flags: with a window the
 * capture is requested before a frame and its result read after it, while a headless run draws the
 * last recorded frame offscreen once it is due. ScreenshotMissing reads the same flags after the
 * run.
 */
#include "Presentation.hpp"

#include <filesystem>
#include <iostream>
#include <regex>

#include <fmt/format.h>

#include "engine/audio/AudioOutput.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/RecordingRenderBackend.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/scenedump/LiveSceneDump.hpp"
#include "engine/sdl/SdlAudioOutput.hpp"
#include "engine/sdl/SdlImageDecoder.hpp"
#include "engine/sdl/SdlRenderBackend.hpp"
#include "engine/sdl/SdlTextServices.hpp"
#include "engine/sdl/SdlWindow.hpp"

namespace yut::app {

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

}  // namespace

void AddDisplayOptions(CLI::App& command, DisplayOptions& options) {
    command.add_flag("--headless", options.headless, "Run without a window (the default when there is no display)");
    command
        .add_option("--screenshot", options.screenshot,
                    "Save one frame as a PNG file (offscreen without a window) and go on")
        ->type_name("FILE");
    command.add_option("--at", options.at, "Frame time in seconds of the --screenshot frame")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    command.add_option("--size", options.size, "Window size, or the capture size offscreen, as WIDTHxHEIGHT")
        ->type_name("WxH")
        ->capture_default_str()
        ->check([](const std::string& value) -> std::string {
            // At most five digits a side, so the stoi calls below cannot overflow: "100000x720"
            // already fails the shape. The regex is static so that it is built once.
            static const std::regex shape(R"((\d{1,5})x(\d{1,5}))");
            std::smatch m;
            if (!std::regex_match(value, m, shape))
                return "size '" + value + "' is not WIDTHxHEIGHT (for example 1280x720)";
            const int w = std::stoi(m[1]);
            const int h = std::stoi(m[2]);
            if (w < 64 || h < 64 || w > 8192 || h > 8192) return "size '" + value + "' is outside 64x64 .. 8192x8192";
            return {};
        })
        ->each([&options](const std::string& value) {
            // Runs after the check has accepted the value, so the 'x' is there and both numbers
            // are in range: "1280x720" gives 1280 and 720.
            const auto x = value.find('x');
            options.width = std::stoi(value.substr(0, x));
            options.height = std::stoi(value.substr(x + 1));
        });
    command
        .add_option("--inspect", options.inspect,
                    "Write the live scene as JSON to FILE four times a second (replaced whole each time)")
        ->type_name("FILE")
        ->check([](const std::string& value) -> std::string {
            const std::filesystem::path file(value);
            // A bare file name such as "scene.json" has an empty parent path, which is_directory
            // would report as no folder; "." stands for the current one.
            const std::filesystem::path folder =
                file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
            std::error_code error;
            if (!std::filesystem::is_directory(folder, error))
                return "the folder " + folder.string() + " of " + value + " does not exist";
            if (std::filesystem::is_directory(file, error)) return value + " is a folder, not a file";
            return {};
        });
}

// The options are copied, but the runtime is held by reference and must outlive this object, whose
// destructor still uses it.
Presentation::Presentation(engine::Runtime& runtime, const DisplayOptions& options, const std::string& command)
    : runtime_(runtime), options_(options), command_(command), created_(Clock::now()) {
    // Pictures (PNG, SVG) decode through SDL_image, with a window or without.
    engine::SdlImageDecoder::Install(runtime.services());
    auto& render = runtime.services().Install<engine::RenderSystem>(std::make_unique<engine::RenderSystem>(&runtime));
    if (!options.headless) {
        std::string whyNot;
        window_ =
            engine::SdlWindow::Open({"Yut Nori", options.width, options.height, 16.0f / 9.0f}, runtime.input(), whyNot);
        // Not fatal: window_ stays null, and the code from here on asks window_ rather than
        // options.headless which kind of run this is.
        if (!window_) std::cerr << command << ": " << whyNot << "; running headless\n";
    }
    windowMs_ = MillisecondsSince(created_);
    const auto servicesStarted = Clock::now();
    if (window_) {
        const auto& area = window_->letterbox().area();
        render.SetScreenSize(area.width, area.height);
        // Keeps the render size in step with later resizes. The callback holds a reference to the
        // render system, so that must live as long as the window can report changes.
        window_->onGameAreaChanged = [&render](int w, int h) { render.SetScreenSize(w, h); };
        render.AddBackend(window_->backend());
        engine::InstallSdlTextServices(runtime);
    } else {
        render.SetScreenSize(options.width, options.height);
        recording_ = std::make_shared<engine::RecordingRenderBackend>();
        render.AddBackend(recording_);
        // Without a window the text services are needed only to draw a screenshot, so other
        // headless runs skip their start-up cost.
        if (!options.screenshot.empty()) engine::InstallSdlTextServices(runtime);
    }
    servicesMs_ = MillisecondsSince(servicesStarted);
    if (!options.inspect.empty()) {
        inspector_ = std::make_unique<engine::LiveSceneDump>(runtime, options.inspect);
        MapInspectorToWindow();
    }
}

Presentation::~Presentation() {
    // The backends are taken out while window_ and recording_ still exist, since members are
    // destroyed only after this body. Find is used because the render system may already be gone.
    if (auto* render = runtime_.services().Find<engine::RenderSystem>()) {
        if (window_) render->RemoveBackend(window_->backend().get());
        if (recording_) render->RemoveBackend(recording_.get());
    }
    // The device output goes with the window; the runtime keeps a silent one.
    if (window_) engine::AudioOutput::Install(nullptr);
}

void Presentation::MapInspectorToWindow() {
    if (!inspector_ || !window_) return;
    // Game-area pixels to window coordinates: past the bars, and back from drawable pixels.
    const engine::Letterbox& box = window_->letterbox();
    // With a pixel scale of 2 on both axes the factor is 0.5, so a game area that starts 60
    // drawable pixels down is mapped to start at 30 in window coordinates.
    const glm::vec2 scale = 1.0f / box.pixelScale();
    inspector_->SetWindowMapping(glm::vec2(box.area().x, box.area().y) * scale, scale, box.windowSize());
}

void Presentation::BeforeFrame() {
    if (!window_) return;
    window_->PumpEvents();
    // Repeated every frame, after the events, because a resize among them may have moved the game
    // area.
    MapInspectorToWindow();
    // The window captures while it presents: ask before the frame that is due.
    if (!options_.screenshot.empty() && !screenshotRequested_ && runtime_.time() >= options_.at - 1e-9) {
        // The 1e-9 of slack accepts a frame time that rounding left just short of --at, such as
        // 0.9999999999 for 1. The flag makes sure the capture is requested once.
        window_->backend()->CaptureNextFrame(options_.screenshot);
        screenshotRequested_ = true;
    }
}

void Presentation::AfterFrame() {
    if (++frames_ == 1) {
        // The last figure is what remains of the time since construction: 300 ms in all, less 120
        // for the window and 50 for the fonts, logs 130.
        engine::Log::Info(
            "First frame shown {:.0f} ms after main() began ({}: window {:.0f} ms, fonts {:.0f} ms, module and first "
            "frame {:.0f} ms)",
            std::chrono::duration<double, std::milli>(Clock::now() - MainStarted()).count(),
            window_ ? "window" : "headless", windowMs_, servicesMs_,
            MillisecondsSince(created_) - windowMs_ - servicesMs_);
        // Opening the sound device can take a tenth of a second: after the first picture, before
        // the match's first sound (the music starts with the game).
        if (window_) engine::AudioOutput::Install(engine::SdlAudioOutput::Open());
    }
    if (options_.screenshot.empty() || screenshotDone_) return;
    if (window_) {
        if (screenshotRequested_) {
            // Set whether or not the capture worked, so one attempt is made and one message
            // printed.
            screenshotDone_ = true;
            if (window_->backend()->captured()) {
                screenshotSaved_ = true;
                std::cerr << command_ << ": saved the frame at " << fmt::format("{:.2f}", runtime_.time()) << " s to "
                          << options_.screenshot << "\n";
            } else {
                std::cerr << command_ << ": the screenshot was not saved: " << window_->backend()->captureError()
                          << "\n";
            }
        }
        return;
    }
    if (runtime_.time() >= options_.at - 1e-9) TakeHeadlessScreenshot();
}

void Presentation::TakeHeadlessScreenshot() {
    // Set before anything can fail, so a failed attempt is not repeated on each later frame.
    screenshotDone_ = true;
    const auto& frame = runtime_.services().Get<engine::RenderSystem>().lastFrame();
    std::string error;
    auto offscreen = engine::SdlRenderBackend::CreateOffscreen(frame.width(), frame.height(), error);
    // A failed creation and a failed save both fall through to the message at the end, with error
    // filled by whichever step failed.
    if (offscreen) {
        offscreen->Draw(frame);
        if (offscreen->SavePng(options_.screenshot, error)) {
            screenshotSaved_ = true;
            std::cerr << command_ << ": saved the frame at " << fmt::format("{:.2f}", runtime_.time()) << " s to "
                      << options_.screenshot << "\n";
            return;
        }
    }
    std::cerr << command_ << ": the screenshot was not saved: " << error << "\n";
}

bool Presentation::ScreenshotMissing() const {
    if (options_.screenshot.empty() || screenshotSaved_) return false;
    if (!screenshotDone_) {
        std::cerr << command_ << ": no screenshot saved to " << options_.screenshot << ": the run ended at "
                  << fmt::format("{:.2f}", runtime_.time()) << " s, before the frame at "
                  << fmt::format("{:.2f}", options_.at) << " s\n";
    }
    return true;
}

// A headless run has no window to close, so this stays false and the run must end some other way.
bool Presentation::closeRequested() const { return window_ && window_->closeRequested(); }

}  // namespace yut::app
