#pragma once
// The module behind the C API's opaque handle: the module host with the headless transcript in
// its game scene, the host's callbacks, the host's input, the app's life, and the drawing into
// the host's renderer. A finish the module asks for during a step or a host operation is reported
// to the host once, after that call, instead of ending anything.
//
//   EmbeddedModule module(callbacks);
//   module.Boot();
//   std::string error;
//   if (module.Call("OnSessionEvent", text, error) != YUT_OK) Fail(error);
//   module.input().Pointer(0, engine::PointerPhase::Down, {120, 40});
//   module.Step(1.0 / 60);
#include <memory>
#include <string>

#include "engine/core/Ref.hpp"
#include "engine/input/HostInputSource.hpp"
#include "engine/render/RenderFrame.hpp"
#include "game/ModuleHost.hpp"
#include "yut/yut.h"

namespace engine {
class SdlRenderBackend;
}

namespace yut {
class MatchTranscript;
}

namespace yut::capi {

class PausableAudio;

class EmbeddedModule {
public:
    struct Callbacks {
        void (*onFinish)(void* user) = nullptr;
        void (*onTranscript)(const char* line, void* user) = nullptr;
        void* user = nullptr;
    };
    // The most frame time the first step after a resume counts.
    static constexpr double kResumeStepLimit = 0.1;

    explicit EmbeddedModule(Callbacks callbacks);
    ~EmbeddedModule();
    EmbeddedModule(const EmbeddedModule&) = delete;
    EmbeddedModule& operator=(const EmbeddedModule&) = delete;

    void Boot();
    // One of the bridge's four operations by name; `error` says why when the result is not YUT_OK.
    yut_result Call(const std::string& operation, const char* argument, std::string& error);
    // Runs a frame, unless paused.
    void Step(double dt);
    // Draws the current frame into the host's renderer (the first one it is given; its whole
    // output, the host's draw state put back afterwards).
    yut_result Draw(SDL_Renderer* renderer, std::string& error);
    bool FinishRequested() const { return host_.IsFinished(); }

    // The host's input; using it makes the module one a person plays (the result screen then
    // waits for the person's OK).
    engine::HostInputSource& input();
    bool TextInputWanted();
    void Resize(int width, int height, float pixelScale);

    void Pause();
    void Resume();
    bool paused() const { return paused_; }
    void FocusLost() { input_.FocusLost(); }
    // Drops what the drawing keeps of pictures; the next Draw makes them again.
    void DropPictures();

    std::string DescribeScene();

    engine::Runtime& runtime() { return host_.runtime(); }

private:
    void ReportFinish();
    void FollowPerson();

    Callbacks callbacks_;
    ModuleHost host_;
    engine::HostInputSource input_;
    std::shared_ptr<PausableAudio> audio_;
    engine::Ref<MatchTranscript> transcript_;
    bool hasResultScreen_ = false;
    bool personPlays_ = false;
    bool paused_ = false;
    bool resumed_ = false;
    bool finishReported_ = false;
    float pixelScale_ = 1.0f;
    SDL_Renderer* renderer_ = nullptr;  // the host's, once drawn into
    std::unique_ptr<engine::SdlRenderBackend> drawing_;
    engine::RenderFrame frame_;
};

}  // namespace yut::capi
