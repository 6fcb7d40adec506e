/*
 * Gathers every component type the game's scenes use into one registry, by calling each library's
 * own registration and then the match's. It also registers the data tables as assets, so that
 * scene fields can refer to them.
 */
#include "game/GameComponents.hpp"

#include "board/BoardComponents.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "game/DataManager.hpp"
#include "game/HostHandlingManager.hpp"
#include "game/NewYearGameStatusManager.hpp"
#include "game/ScreenComponents.hpp"
#include "game/Yut.hpp"
#include "game/YutThrowController.hpp"
#include "match/SoundManager.hpp"
#include "network/NetworkComponents.hpp"
#include "web/WebComponents.hpp"

namespace yut {
// The match's own types; the libraries below register theirs.
void RegisterMatchComponents(engine::ComponentRegistry& registry);
}  // namespace yut

// A new match component must be added to this list to be usable in scene files; screens and boards
// have lists of their own.
YUT_COMPONENT_LIBRARY(yut::RegisterMatchComponents, yut::HostHandlingManager, yut::SoundManager,
                      yut::NewYearGameStatusManager, yut::DataManager, yut::Yut, yut::YutThrowController);

void yut::RegisterGameComponents(engine::ComponentRegistry& registry) {
    engine::RegisterPhysicsComponents(registry);
    Kestrane::Network::RegisterNetworkComponents(registry);
    Kestrane::Network::RegisterWebComponents(registry);
    // Goes to the engine's resource types rather than to `registry`, hence no argument.
    DataManager::RegisterTableAssets();
    RegisterScreenComponents(registry);
    RegisterBoardComponents(registry);
    RegisterMatchComponents(registry);
}
