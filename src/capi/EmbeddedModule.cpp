#include "EmbeddedModule.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "game/HostHandlingManager.hpp"
#include "game/MatchTranscript.hpp"
#include "game/SessionText.hpp"

namespace yut::capi {

EmbeddedModule::EmbeddedModule(Callbacks callbacks)
    : callbacks_(callbacks), host_(ModuleHost::Options{[this](engine::Scene& scene) {
          // Headless, the transcript tells the host the match and plays the result screen's part.
          auto* transcript = scene.CreateObject("MatchTranscript").AddComponent<MatchTranscript>();
          transcript->closeOnGameEnd = true;
          if (callbacks_.onTranscript != nullptr) {
              transcript->output = [this](const std::string& line) {
                  callbacks_.onTranscript(line.c_str(), callbacks_.user);
              };
          }
      }}) {}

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
            const auto parsed = SessionText::Parse(text);
            if (!parsed.ok()) {
                error = "OnSessionEvent: " + parsed.error;
                return YUT_ERROR_INVALID_ARGUMENT;
            }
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
    host_.Step(dt);
    ReportFinish();
}

void EmbeddedModule::ReportFinish() {
    if (finishReported_ || !host_.IsFinished()) return;
    finishReported_ = true;
    if (callbacks_.onFinish != nullptr) callbacks_.onFinish(callbacks_.user);
}

}  // namespace yut::capi
