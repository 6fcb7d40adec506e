// The client's game layer as a server feeds it: every input is a match's worth of messages, each
// decoded as the socket client decodes it and delivered to the module's observers (status
// manager, board, pieces, panels, screens, transcript) at the frame's network point, with a few
// frames run between messages. Building the game scene takes far longer than a match's messages,
// so it is built afresh (an empty match) every kInputsPerScene inputs; in between, an input plays on from where the
// last one left the match, as a server that starts a new match does. A crash found late in a scene's life may therefore
// need the inputs before it to show again. An observer that throws is logged and the next message goes on, as in the
// socket client; a crash, a sanitizer report or an exception out of a frame is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "FuzzInput.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Settings.hpp"
#include "engine/log/Log.hpp"
#include "game/GameScenes.hpp"
#include "game/HostHandlingManager.hpp"
#include "game/ModuleHost.hpp"
#include "network/ResponseCodeMap.hpp"
#include "report/MatchTranscript.hpp"
#include "wire/DecodeError.hpp"

namespace {

using namespace Kestrane::Network;

const ResponseCodeMap& BindingFor(int32_t code) {
    if (const auto* binding = ResponseCodeMap::GetResponseType(code)) return *binding;
    const auto& rows = ResponseCodeMap::GetResponseDataTypes();
    return rows[static_cast<uint32_t>(code) % rows.size()];
}

constexpr int kInputsPerScene = 100;
// A frame of the whole module costs milliseconds under the sanitizers: an input runs at most this
// many between its messages (the rest of its messages are delivered back to back).
constexpr int kFramesPerInput = 24;

yut::ModuleHost& Module() {
    static yut::ModuleHost* module = [] {
        engine::Log::SetConsoleEnabled(false);
        auto* host = new yut::ModuleHost(yut::ModuleHost::Options{[](engine::Scene& scene) {
            // The transcript narrates every message as a headless host prints it.
            scene.CreateObject("MatchTranscript").AddComponent<yut::MatchTranscript>()->output =
                [](const std::string&) {};
        }});
        {
            // The module's settings go to a file of the fuzzer's, not the user's.
            const engine::Runtime::Scope scope(&host->runtime());
            engine::Settings::SetPath("/tmp/yut-fuzz-game-layer-settings.json");
        }
        host->Boot();
        // Until a host sends its session text, the bridge loads the game scene again after every
        // load (each frame a whole scene build); no session comes here, and the scene is loaded by
        // the harness, so the bridge stops listening to loads once it has started.
        host->Step(0.0);
        host->Step(0.0);
        {
            const engine::Runtime::Scope scope(&host->runtime());
            if (auto* bridge = yut::HostHandlingManager::Instance())
                host->runtime().sceneLoaded.Remove(bridge, &yut::HostHandlingManager::SceneLoaded);
        }
        return host;
    }();
    return *module;
}

}  // namespace

// The socket client's network thread runs Asio, whose recycled handler memory comes from
// aligned_alloc and goes back through operator delete when built with clang; that pairing is
// Asio's own and harmless, and would otherwise stop every run at its first frame.
extern "C" const char* __asan_default_options() { return "alloc_dealloc_mismatch=0"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    yut::ModuleHost& module = Module();
    engine::Runtime& runtime = module.runtime();
    static int inputs = 0;
    if (inputs++ % kInputsPerScene == 0) {
        runtime.LoadScene(yut::GameScenes::kGameScene);
        module.Step(0.0);  // the scene is built and its observers register
        module.Step(engine::Runtime::kFixedDeltaTime);
    }

    int framesLeft = kFramesPerInput;
    std::span<const uint8_t> input(data, size);
    yut::fuzz::MessageInput message;
    while (yut::fuzz::MessageInput::Next(input, message)) {
        const ResponseCodeMap& binding = BindingFor(message.code);
        ResponsePayload payload;
        try {
            payload = binding.Decode(message.body, message.count);
        } catch (const DecodeError&) {
            continue;
        }
        {
            const engine::Runtime::Scope scope(&runtime);
            try {
                binding.Notify(binding.code, payload);
            } catch (const std::exception& e) {
                engine::Log::Error("An observer of {} failed: {}", binding.code, e.what());
            }
        }
        for (int i = 0; i < message.frames && framesLeft > 0; ++i, --framesLeft)
            module.Step(engine::Runtime::kFixedDeltaTime);
    }
    module.Step(1.0);  // timers and tweens that were waiting
    return 0;
}
