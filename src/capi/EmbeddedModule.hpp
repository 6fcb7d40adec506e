#pragma once
// The module behind the C API's opaque handle: the module host with the headless transcript in
// its game scene, the host's callbacks, and the drawing into the host's renderer. A finish the
// module asks for during a step or a host operation is reported to the host once, after that
// call, instead of ending anything.
//
//   EmbeddedModule module(callbacks);
//   module.Boot();
//   std::string error;
//   if (module.Call("OnSessionEvent", text, error) != YUT_OK) Fail(error);
//   module.Step(1.0 / 60);
#include <memory>
#include <string>

#include "engine/render/RenderFrame.hpp"
#include "game/ModuleHost.hpp"
#include "yut/yut.h"

namespace engine {
class SdlRenderBackend;
}

namespace yut::capi {

class EmbeddedModule {
public:
    struct Callbacks {
        void (*onFinish)(void* user) = nullptr;
        void (*onTranscript)(const char* line, void* user) = nullptr;
        void* user = nullptr;
    };

    explicit EmbeddedModule(Callbacks callbacks);
    ~EmbeddedModule();
    EmbeddedModule(const EmbeddedModule&) = delete;
    EmbeddedModule& operator=(const EmbeddedModule&) = delete;

    void Boot();
    // One of the bridge's four operations by name; `error` says why when the result is not YUT_OK.
    yut_result Call(const std::string& operation, const char* argument, std::string& error);
    void Step(double dt);
    // Draws the current frame into the host's renderer (the first one it is given; its whole
    // output, the host's draw state put back afterwards).
    yut_result Draw(SDL_Renderer* renderer, std::string& error);
    bool FinishRequested() const { return host_.IsFinished(); }

    engine::Runtime& runtime() { return host_.runtime(); }

private:
    void ReportFinish();

    Callbacks callbacks_;
    ModuleHost host_;
    bool finishReported_ = false;
    std::unique_ptr<engine::SdlRenderBackend> drawing_;
    engine::RenderFrame frame_;
};

}  // namespace yut::capi
