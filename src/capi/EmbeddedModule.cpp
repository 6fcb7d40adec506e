#include "EmbeddedModule.hpp"

#include <SDL.h>

#include <algorithm>

#include "PausableAudio.hpp"
#include "engine/audio/AudioOutput.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/scenedump/LiveSceneDump.hpp"
#include "engine/sdl/SdlImageDecoder.hpp"
#include "engine/sdl/SdlRenderBackend.hpp"
#include "engine/sdl/SdlTextServices.hpp"
#include "game/HostHandlingManager.hpp"
#include "game/SessionCheck.hpp"
#include "network/SocketManager.hpp"
#include "report/MatchTranscript.hpp"
#include "screens/ResultUI.hpp"

namespace yut::capi {

EmbeddedModule::EmbeddedModule(Callbacks callbacks)
    : callbacks_(callbacks),
      host_(ModuleHost::Options{[this](engine::Scene& scene) {
          hasResultScreen_ = false;
          for (auto* object : scene.objects()) hasResultScreen_ = hasResultScreen_ || object->GetComponent<ResultUI>();
          // The transcript tells the host the match; unless a person plays, it also plays the
          // result screen's part.
          auto* transcript = scene.CreateObject("MatchTranscript").AddComponent<MatchTranscript>();
          transcript_ = engine::Ref<MatchTranscript>(transcript);
          FollowPerson();
          if (callbacks_.onTranscript != nullptr) {
              transcript->output = [this](const std::string& line) {
                  callbacks_.onTranscript(line.c_str(), callbacks_.user);
              };
          }
      }}),
      input_(host_.runtime().input()) {
    // Pictures decode the same whether or not the host draws: SVG art needs SDL_image. The render
    // system is there from the start (it builds nothing until yut_draw asks), so that the screens
    // follow it from their first frame.
    auto& services = host_.runtime().services();
    engine::SdlImageDecoder::Install(services);
    services.Install<engine::RenderSystem>(std::make_unique<engine::RenderSystem>(&host_.runtime()));
    const engine::Runtime::Scope current(&host_.runtime());
    audio_ = std::make_shared<PausableAudio>(engine::AudioOutput::Current());
    engine::AudioOutput::Install(audio_);
}

// The drawing backend holds textures of the host's renderer: they go first.
EmbeddedModule::~EmbeddedModule() { drawing_.reset(); }

// A finish asked for while booting is not reported here; the next Step or accepted Call passes it
// on.
void EmbeddedModule::Boot() { host_.Boot(); }

yut_result EmbeddedModule::Call(const std::string& operation, const char* argument, std::string& error) {
    auto* bridge = host_.Bridge();
    if (bridge == nullptr) {
        error = "the module's host bridge is gone";
        return YUT_ERROR_INTERNAL;
    }
    if (operation == "OnSessionEvent") {
        if (argument == nullptr) {
            error = "OnSessionEvent needs the session text as its argument, not NULL";
            return YUT_ERROR_INVALID_ARGUMENT;
        }
        const std::string text = argument;
        if (!text.empty()) {
            const auto check = CheckSessionText(text);
            if (!check.error.empty()) {
                error = "OnSessionEvent: " + check.error;
                return YUT_ERROR_INVALID_ARGUMENT;
            }
            for (const auto& warning : check.warnings) engine::Log::Warning("OnSessionEvent: {}", warning);
        }
        bridge->OnSessionEvent(text);
    } else if (operation == "ReRun") {
        bridge->ReRun();
    } else if (operation == "OnGameEnd") {
        bridge->OnGameEnd();
    } else if (operation == "OnClose") {
        bridge->OnClose();
    } else {
        error = "\"" + operation + "\" is not a host operation (OnSessionEvent, ReRun, OnGameEnd, OnClose)";
        return YUT_ERROR_UNKNOWN_OPERATION;
    }
    ReportFinish();
    return YUT_OK;
}

void EmbeddedModule::Step(double dt) {
    if (paused_) return;
    if (resumed_) {
        // The time in the background is not frame time: the match catches up from what the
        // server sent, not from a leap of the clock.
        resumed_ = false;
        dt = std::min(dt, kResumeStepLimit);
    }
    host_.Step(dt);
    ReportFinish();
}

engine::HostInputSource& EmbeddedModule::input() {
    if (!personPlays_) {
        personPlays_ = true;
        FollowPerson();
    }
    return input_;
}

// With a person at the screen, the result screen waits for the person's OK (which leaves the game
// and closes the module); without one, the transcript closes the module after the results.
void EmbeddedModule::FollowPerson() {
    if (transcript_) transcript_->closeOnGameEnd = !personPlays_ || !hasResultScreen_;
}

bool EmbeddedModule::TextInputWanted() { return host_.runtime().input().keyboard().textInputActive; }

void EmbeddedModule::Resize(int width, int height, float pixelScale) {
    pixelScale_ = pixelScale;
    auto& render = host_.runtime().services().Get<engine::RenderSystem>();
    render.SetScreenSize(width, height, 96.0f * pixelScale);
    input_.SetDrawable(height, pixelScale);
}

void EmbeddedModule::Pause() {
    if (paused_) return;
    paused_ = true;
    resumed_ = false;
    audio_->Pause();
    if (auto* socket = Kestrane::Network::SocketManager::Instance()) socket->SetBackgroundHeartbeat(true);
}

void EmbeddedModule::Resume() {
    if (!paused_) return;
    paused_ = false;
    resumed_ = true;
    if (auto* socket = Kestrane::Network::SocketManager::Instance()) socket->SetBackgroundHeartbeat(false);
    audio_->Resume();
}

void EmbeddedModule::DropPictures() { drawing_.reset(); }

std::string EmbeddedModule::DescribeScene() {
    engine::LiveSceneDump dump(host_.runtime(), "");
    return dump.Snapshot();
}

namespace {

// The host's draw state, put back after the module has drawn.
class RendererState {
public:
    explicit RendererState(SDL_Renderer* renderer) : renderer_(renderer) {
        SDL_RenderGetViewport(renderer_, &viewport_);
        SDL_RenderGetClipRect(renderer_, &clip_);
        // SDL gives an empty rectangle when clipping is off, so the flag is kept apart from it.
        // The destructor then passes null, which turns clipping off again.
        clipped_ = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
        SDL_GetRenderDrawBlendMode(renderer_, &blend_);
        SDL_GetRenderDrawColor(renderer_, &r_, &g_, &b_, &a_);
    }
    ~RendererState() {
        SDL_RenderSetViewport(renderer_, &viewport_);
        SDL_RenderSetClipRect(renderer_, clipped_ ? &clip_ : nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, blend_);
        SDL_SetRenderDrawColor(renderer_, r_, g_, b_, a_);
    }
    RendererState(const RendererState&) = delete;
    RendererState& operator=(const RendererState&) = delete;

private:
    SDL_Renderer* renderer_;
    SDL_Rect viewport_{};
    SDL_Rect clip_{};
    bool clipped_ = false;
    SDL_BlendMode blend_ = SDL_BLENDMODE_NONE;
    Uint8 r_ = 0, g_ = 0, b_ = 0, a_ = 0;
};

}  // namespace

yut_result EmbeddedModule::Draw(SDL_Renderer* renderer, std::string& error) {
    if (renderer_ != nullptr && renderer_ != renderer) {
        error = "yut_draw: the module draws into the renderer of its first yut_draw, not another one";
        return YUT_ERROR_INVALID_ARGUMENT;
    }
    if (!drawing_) {
        drawing_ = engine::SdlRenderBackend::CreateForRenderer(renderer, error);
        if (!drawing_) {
            error = "yut_draw: " + error;
            return YUT_ERROR_INVALID_ARGUMENT;
        }
        if (renderer_ == nullptr) engine::InstallSdlTextServices(host_.runtime());
        renderer_ = renderer;
    }
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0) {
        error = std::string("yut_draw: the renderer has no output to draw into: ") + SDL_GetError();
        return YUT_ERROR_INVALID_ARGUMENT;
    }
    // Cameras and the canvas measure in the output's pixels; a new size is laid out from the next
    // step on.
    auto& render = host_.runtime().services().Get<engine::RenderSystem>();
    if (render.screenWidth() != width || render.screenHeight() != height) {
        render.SetScreenSize(width, height, 96.0f * pixelScale_);
        input_.SetDrawable(height, pixelScale_);
    }
    drawing_->SetGameArea({0, 0, width, height});
    render.BuildFrame(frame_);
    RendererState keep(renderer);
    drawing_->Draw(frame_);
    return YUT_OK;
}

void EmbeddedModule::ReportFinish() {
    // The flag is raised before the callback runs, so a callback that calls back into the module,
    // for instance with OnClose, does not set off a second report. It is not lowered again: one
    // module reports at most one finish.
    if (finishReported_ || !host_.IsFinished()) return;
    finishReported_ = true;
    if (callbacks_.onFinish != nullptr) callbacks_.onFinish(callbacks_.user);
}

}  // namespace yut::capi
