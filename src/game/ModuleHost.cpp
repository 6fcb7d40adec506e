/*
 * Wires the host's activity and the module's scenes into one runtime, and passes the host's calls
 * on to the bridge.
 */
#include "game/ModuleHost.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/log/Log.hpp"
#include "game/GameScenes.hpp"
#include "game/HostHandlingManager.hpp"
#include "game/NewYearGameStatusManager.hpp"

namespace yut {

ModuleHost::ModuleHost(Options options) {
    // Attached before a scene can load, so components find the activity from their first frame.
    runtime_.services().Attach<engine::HostActivity>(activity_);
    GameScenes::Register(runtime_, GameScenes::Options{std::move(options.extendGameScene)});
}

ModuleHost::~ModuleHost() = default;

void ModuleHost::Boot() {
    runtime_.LoadScene(GameScenes::kBootScene);
    // A step of zero seconds runs that first frame without advancing the clock.
    runtime_.Step(0.0);
}

HostHandlingManager* ModuleHost::Bridge() const { return HostHandlingManager::Instance(); }

bool ModuleHost::SendSessionEvent(const std::string& text) {
    // Looked up at each call, since the bridge exists only once the boot scene is loaded.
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
