/*
 * Registers the component types, then ties each build index to its scene file; the caller's
 * extension callback goes to the game scene only.
 */
#include "game/GameScenes.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/SceneFiles.hpp"
#include "game/GameComponents.hpp"

namespace yut {

void GameScenes::Register(engine::Runtime& runtime, Options options) {
    RegisterGameComponents(engine::ComponentRegistry::Shared());
    engine::RegisterSceneFile(runtime, kBootScene, kBootFile);
    engine::RegisterSceneFile(runtime, kGameScene, kGameFile, std::move(options.extendGameScene));
}

}  // namespace yut
