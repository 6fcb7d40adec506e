// The module's scenes as the shipped layouts build them: which services they hold and which of
// those survive scene loads.
#include "game/GameScenes.hpp"

#include <gtest/gtest.h>

#include "engine/core/Runtime.hpp"
#include "game/ModuleFixture.hpp"
#include "web/NetworkManager.hpp"

namespace yut {
namespace {

using Kestrane::Network::NetworkManager;

class GameScenesTest : public support::ModuleFixture {};

TEST_F(GameScenesTest, TheWebClientIsBootedWithTheBridgeAndSurvivesEveryLoad) {
    module->Boot();
    const engine::Ref<NetworkManager> web(NetworkManager::Instance());
    ASSERT_TRUE(web);
    pump->Step();  // the game scene
    pump->Step();  // and again, while no session text has come
    EXPECT_EQ(module->runtime().activeSceneBuildIndex(), GameScenes::kGameScene);
    EXPECT_EQ(NetworkManager::Instance(), web.get());

    // A boot scene loaded again brings a second web client, which gives way to the first.
    module->runtime().LoadScene(GameScenes::kBootScene);
    pump->Step();
    const auto clients = engine::FindObjectsOfType<NetworkManager>();
    ASSERT_EQ(clients.size(), 1u);
    EXPECT_EQ(clients[0], web.get());
    EXPECT_FALSE(log.Contains("[Singleton]"));
}

}  // namespace
}  // namespace yut
