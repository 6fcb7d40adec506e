// The module's scenes as the shipped layouts build them: which services they hold and which of
// those survive scene loads.
#include "game/GameScenes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "base/assets/AssetPath.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/CameraMath.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/pool/EffectPool.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/SceneBuilder.hpp"
#include "engine/scene/ScenePath.hpp"
#include "engine/scene/SceneTemplate.hpp"
#include "game/DataManager.hpp"
#include "game/GameComponents.hpp"
#include "game/ModuleFixture.hpp"
#include "game/NewYearGameStatusManager.hpp"
#include "match/SoundManager.hpp"
#include "network/SocketManager.hpp"
#include "screens/EventGameUI.hpp"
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

// Every file under assets/<folder> with the extension, as asset paths ("scenes/game.json").
std::vector<std::string> ShippedFiles(const std::string& folder) {
    std::vector<std::string> files;
    const std::filesystem::path root(base::AssetsDirectory());
    if (!std::filesystem::is_directory(root / folder)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
        if (entry.path().extension() == ".json")
            files.push_back(std::filesystem::relative(entry.path(), root).string());
    }
    return files;
}

std::string Describe(const engine::SceneProblems& problems) {
    std::string all;
    for (const auto& p : problems) all += p.ToString() + "\n";
    return all;
}

TEST(ShippedScenesTest, EveryShippedSceneAndTemplateLoadsWithoutAProblem) {
    RegisterGameComponents(engine::ComponentRegistry::Shared());
    const auto scenes = ShippedFiles("scenes");
    EXPECT_GE(scenes.size(), 2u);
    for (const auto& file : scenes) {
        SCOPED_TRACE(file);
        engine::Runtime runtime;
        std::string error;
        auto document = engine::Resources::TryLoad<engine::SceneDocument>(file, error);
        ASSERT_NE(document, nullptr) << error;
        engine::SceneProblems problems;
        runtime.RunBuilder([&] { problems = engine::SceneBuilder::Build(*document, runtime.activeScene()); });
        EXPECT_TRUE(problems.empty()) << Describe(problems);
        EXPECT_FALSE(runtime.allComponents().empty());
    }
    for (const auto& file : ShippedFiles("templates")) {
        SCOPED_TRACE(file);
        engine::Runtime runtime;
        std::string error;
        auto what = engine::Resources::TryLoad<engine::SceneTemplate>(file, error);
        ASSERT_NE(what, nullptr) << error;
        engine::SceneProblems problems;
        runtime.RunBuilder([&] {
            auto& root = runtime.CreateObject(
                "copy", nullptr, what->isUI() ? engine::TransformKind::Rect : engine::TransformKind::Plain);
            problems = what->BuildInto(root);
        });
        // Without the SDL backend the templates' SVG pictures cannot be decoded; that is the only
        // complaint allowed (tests/engine/sdl/ShippedJobArtTest decodes them).
        std::erase_if(problems, [](const auto& p) {
            return p.ToString().find("no decoder for .svg images is installed") != std::string::npos;
        });
        EXPECT_TRUE(problems.empty()) << Describe(problems);
    }
}

TEST_F(GameScenesTest, TheGameSceneHoldsTheServicesAsItsFileSetsThem) {
    module->Boot();
    pump->Step();
    ASSERT_EQ(module->runtime().activeSceneBuildIndex(), GameScenes::kGameScene);
    auto& scene = module->runtime().activeScene();
    auto* network = engine::FindObjectByPath(scene, "Network");
    ASSERT_NE(network, nullptr);
    EXPECT_TRUE(network->GetComponent<Kestrane::Network::SocketManager>()->isDebug.load());
    auto* sound = engine::FindObjectByPath(scene, "SoundManager");
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->GetComponent<SoundManager>()->SoundEnable);
    EXPECT_NE(sound->GetComponent<engine::AudioSource>(), nullptr);
    // The two cameras look from one place; the main one draws only the sticks, over the board
    // camera's picture, and ends where the intro leaves the board camera's zoom.
    auto* camera = engine::FindObjectByPath(scene, "Main Camera");
    auto* boardCamera = engine::FindObjectByPath(scene, "Board Camera");
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(boardCamera, nullptr);
    EXPECT_EQ(camera->tag, "MainCamera");
    EXPECT_NE(camera->GetComponent<engine::AudioSource>(), nullptr);
    auto* main = camera->GetComponent<engine::Camera>();
    auto* board = boardCamera->GetComponent<engine::Camera>();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(camera->transform().position(), boardCamera->transform().position());
    EXPECT_GT(main->depth, board->depth);
    EXPECT_EQ(main->clearFlags, engine::CameraClearFlags::Nothing);
    EXPECT_EQ(main->fieldOfView, 48.0f);
    EXPECT_GT(board->fieldOfView, main->fieldOfView) << "the intro zooms the board in";
    EXPECT_EQ(EventGameUI::kZoomedFieldOfView, main->fieldOfView)
        << "after the intro the sticks are drawn over the board from the same view";
    auto* yut = engine::FindObjectByPath(scene, "YutObject");
    ASSERT_NE(yut, nullptr);
    EXPECT_TRUE(main->DrawsLayer(yut->layer));
    EXPECT_FALSE(board->DrawsLayer(yut->layer));
    EXPECT_FALSE(main->DrawsLayer(engine::FindObjectByPath(scene, "BoardRoot/Board")->layer));

    // The sticks land on the ground the sticks test for, each with its body and front marker.
    auto* ground = engine::FindObjectByPath(scene, "YutObject/GameGround");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->tag, "GameGround");
    EXPECT_NE(ground->GetComponent<engine::BoxCollider>(), nullptr);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto* stick = engine::FindObjectByPath(scene, "YutObject/Yut" + std::to_string(i));
        ASSERT_NE(stick, nullptr);
        EXPECT_NE(stick->GetComponent<engine::Rigidbody>(), nullptr);
        EXPECT_NE(engine::FindObjectByPath(scene, "YutObject/Yut" + std::to_string(i) + "/UpTransform"), nullptr);
    }

    auto* status = NewYearGameStatusManager::Instance();
    ASSERT_NE(status, nullptr);
    EXPECT_NE(status->playerTemplate, nullptr);
    ASSERT_EQ(status->unitUIs.size(), 2u);
    EXPECT_EQ(status->unitUIs[1].get(), engine::FindObjectByPath(scene, "Canvas/UnitButtons/Unit1"));
    auto* data = DataManager::Instance();
    ASSERT_NE(data, nullptr);
    EXPECT_NE(data->jobDataSet, nullptr);
    EXPECT_NE(data->jobSkillDataSet, nullptr);
    EXPECT_NE(data->collectionSet, nullptr);
    EXPECT_NE(data->nametagSet, nullptr);
    EXPECT_NE(data->frameSet, nullptr);
    EXPECT_NE(data->tierDataSet, nullptr);
    EXPECT_TRUE(engine::EffectPool::Current().IsRegistered("YutDust"));

    auto* mat = engine::FindObjectByPath(scene, "Table/Mat");
    ASSERT_NE(mat, nullptr);
    const auto& mesh = mat->GetComponent<engine::MeshRenderer>()->mesh;
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->faces.size(), 6u);
    EXPECT_EQ(mat->GetComponent<engine::MeshRenderer>()->sortingOrder, 1);
    EXPECT_NE(engine::FindObjectByPath(scene, "Directional Light")->GetComponent<engine::Light>(), nullptr);
}

// At 1280x720 a piece standing on the board's far row is drawn about 70 px tall: the row lies far
// enough below the window's top edge for it to stand clear, without the board shrinking for it;
// the sticks lie at rest beside the board, in view.
TEST_F(GameScenesTest, TheBoardsFarRowLeavesAStandingPieceRoomBelowTheTopEdge) {
    module->Boot();
    pump->Step();
    auto& scene = module->runtime().activeScene();
    auto* camera = engine::FindObjectByPath(scene, "Main Camera");
    ASSERT_NE(camera, nullptr);
    const auto* lens = camera->GetComponent<engine::Camera>();
    const glm::vec2 screen{1280, 720};
    const auto onScreen = [&](const std::string& path) {
        const engine::Object* object = engine::FindObjectByPath(scene, path);
        EXPECT_NE(object, nullptr) << path;
        if (object == nullptr) return glm::vec2(0.0f);
        return glm::vec2(engine::WorldToScreenPoint(camera->transform().localToWorldMatrix(), lens->projection(),
                                                    screen, object->transform().position()));
    };
    for (int place = 5; place <= 10; ++place) {
        SCOPED_TRACE(place);
        EXPECT_GE(screen.y - onScreen("BoardRoot/Board/Places/" + std::to_string(place)).y, 84.0f);
    }
    EXPECT_GE(onScreen("BoardRoot/Board/Places/5").x - onScreen("BoardRoot/Board/Places/10").x, 370.0f)
        << "the far row is as wide as it was";
    // The sticks rest on their tray right of the board, in view: clear of its right-hand column
    // and between the right-hand panels, above the hint, the gauge and the chat line.
    const float boardRight = std::max(onScreen("BoardRoot/Board/Places/40").x, onScreen("BoardRoot/Board/Places/5").x);
    for (int i = 0; i < 4; ++i) {
        const engine::Object* stick = engine::FindObjectByPath(scene, "YutObject/Yut" + std::to_string(i));
        ASSERT_NE(stick, nullptr);
        // A stick lies along the table's depth: its ends are half its length (0.24 m) away.
        for (const float end : {-0.12f, 0.12f}) {
            const glm::vec3 at = stick->transform().position() + glm::vec3(0, 0, end);
            const glm::vec2 p(
                engine::WorldToScreenPoint(camera->transform().localToWorldMatrix(), lens->projection(), screen, at));
            EXPECT_GT(p.x, boardRight + 80) << i;
            EXPECT_LT(p.x, screen.x - 40) << i;
            EXPECT_GT(screen.y - p.y, 150.0f) << i << ": below the top-right panel";
            EXPECT_LT(screen.y - p.y, 530.0f) << i << ": above the bottom-right panel and its tiles";
        }
    }
}

}  // namespace
}  // namespace yut
