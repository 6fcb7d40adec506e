/*
 * Opens a resizable window with its renderer and turns SDL's event queue into input, resizes and a
 * close request. Open builds the parts in dependency order, and the destructor takes them down in
 * reverse. UpdateLetterbox is the one place where the game area is computed: it hands the result
 * to the input source and the backend together, so pointer positions and drawing agree. It runs
 * once in Open and then after each size change seen by PumpEvents.
 */
#include "engine/sdl/SdlWindow.hpp"

#include <SDL.h>

#include <cstdlib>

#include "engine/log/Log.hpp"
#include "engine/sdl/SdlInputSource.hpp"
#include "engine/sdl/SdlRenderBackend.hpp"

namespace engine {

namespace {
// A variable that is set but empty counts as not set.
bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}
}  // namespace

bool SdlWindow::DisplayConfigured(std::string& whyNot) {
    if (Set("SDL_VIDEODRIVER") || Set("DISPLAY") || Set("WAYLAND_DISPLAY")) return true;
    whyNot = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return false;
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const Options& options, InputSystem& input, std::string& whyNot) {
    if (!DisplayConfigured(whyNot)) return nullptr;
    // The host handles SIGINT and SIGTERM itself (leaving the room first).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The mouse is fed as touch 0 by us; SDL must not make touches of it, nor we mouse clicks of touches.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL reads the signal handler hint while its events start, so the hint has to be set before
    // this call.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        whyNot = std::string("the display cannot be used (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        whyNot = std::string("the window cannot be made (") + SDL_GetError() + ")";
        // No SdlWindow exists yet to do this in its destructor, so the subsystems are released by
        // hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, 320, 180);
    // From here the object owns the window and the subsystem reference, so the failure return
    // below cleans up through its destructor.
    std::unique_ptr<SdlWindow> result(new SdlWindow(window, input, options.aspect));
    std::string error;
    auto backend = SdlRenderBackend::CreateForWindow(window, error);
    if (!backend) {
        whyNot = error;
        return nullptr;
    }
    result->backend_ = std::move(backend);
    Log::Info("Window {}x{} drawn by the {} renderer", options.width, options.height, result->backend_->rendererName());
    // Needs the backend in place, or the first game area would not reach it.
    result->UpdateLetterbox();
    return result;
}

SdlWindow::SdlWindow(SDL_Window* window, InputSystem& input, float aspect)
    : window_(window), aspect_(aspect), input_(std::make_unique<SdlInputSource>(input)) {}

SdlWindow::~SdlWindow() {
    backend_.reset();  // the renderer goes before its window
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::UpdateLetterbox() {
    glm::ivec2 window{0, 0};
    glm::ivec2 drawable{0, 0};
    SDL_GetWindowSize(window_, &window.x, &window.y);
    SDL_Renderer* renderer = SDL_GetRenderer(window_);
    // The drawable can have more pixels than the window has units on high-density displays;
    // without a usable renderer size the two are taken as equal.
    if (renderer == nullptr || SDL_GetRendererOutputSize(renderer, &drawable.x, &drawable.y) != 0) drawable = window;
    const PixelRect before = box_.area();
    box_ = Letterbox(window, drawable, aspect_);
    input_->SetLetterbox(box_);
    if (backend_) backend_->SetGameArea(box_.area());
    // Only a change of size is reported; an area that merely moves within the window makes no
    // call.
    if (onGameAreaChanged && (box_.area().width != before.width || box_.area().height != before.height)) {
        onGameAreaChanged(box_.area().width, box_.area().height);
    }
}

void SdlWindow::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            closeRequested_ = true;
        } else if (event.type == SDL_WINDOWEVENT) {
            // The request is only noted, and stays set; the owner decides when to destroy the
            // window.
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateLetterbox();
        } else {
            input_->Handle(event);
        }
    }
    // Once per pump, after the queue is empty, so it sees the state left by all of this pump's
    // events.
    input_->SyncTextInput();
}

}  // namespace engine
