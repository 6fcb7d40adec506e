#include "game/ModuleHost.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/log/Log.hpp"
#include "game/BoardStatusLink.hpp"
#include "game/GameScenes.hpp"
#include "game/HostHandlingManager.hpp"
#include "game/NewYearGameStatusManager.hpp"

namespace yut {

namespace {

// The board, the pieces and the unit panel reach the status manager only through the link on its
// object; a game scene laid out without one would leave every tap on the board unanswered.
void LinkBoardToStatus(engine::Scene& scene) {
    for (auto* object : scene.objects()) {
        if (object->GetComponent<NewYearGameStatusManager>() == nullptr) continue;
        if (object->GetComponent<BoardStatusLink>() != nullptr) continue;
        engine::Log::Info("The game scene's {} has no BoardStatusLink beside its status manager: one is added",
                          object->name);
        object->AddComponent<BoardStatusLink>();
    }
}

}  // namespace

ModuleHost::ModuleHost(Options options) {
    runtime_.services().Attach<engine::HostActivity>(activity_);
    auto extend = [extra = std::move(options.extendGameScene)](engine::Scene& scene) {
        LinkBoardToStatus(scene);
        if (extra) extra(scene);
    };
    GameScenes::Register(runtime_, GameScenes::Options{std::move(extend)});
}

ModuleHost::~ModuleHost() = default;

void ModuleHost::Boot() {
    runtime_.LoadScene(GameScenes::kBootScene);
    runtime_.Step(0.0);
}

HostHandlingManager* ModuleHost::Bridge() const { return HostHandlingManager::Instance(); }

bool ModuleHost::SendSessionEvent(const std::string& text) {
    auto* bridge = Bridge();
    if (bridge == nullptr) return false;
    bridge->OnSessionEvent(text);
    return true;
}

bool ModuleHost::SendGameEnd() {
    auto* bridge = Bridge();
    if (bridge == nullptr) return false;
    bridge->OnGameEnd();
    return true;
}

}  // namespace yut
