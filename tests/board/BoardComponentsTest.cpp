/*
 * Builds a small scene from JSON text and checks that the board components arrive with their
 * values and links. The component types are registered first, then the text is parsed into a
 * document, and the builder turns that document into objects in the runtime's active scene.
 * References are written as slash-separated object paths; the test looks up the same paths
 * afterwards and compares pointers, so a field must hold the very object or component in the scene
 * and not merely an equal one.
 */
#include "board/BoardComponents.hpp"

#include <gtest/gtest.h>

#include "board/BoardController.hpp"
#include "board/CharacterPlayer.hpp"
#include "board/Place.hpp"
#include "board/UnitUI.hpp"
#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/SceneBuilder.hpp"
#include "engine/scene/ScenePath.hpp"

namespace yut {
namespace {

// A board of two places and a piece as a scene file lays them out: every editor field and every
// reference between them comes through.
TEST(BoardComponentsTest, ABoardAndAPieceAreReadFromASceneFileWithTheirFieldsAndReferences) {
    engine::LogCapture log;
    engine::Runtime runtime;
    // Registration has to come before the build, since the scene text names its components only by
    // type name.
    engine::RegisterPhysicsComponents(engine::ComponentRegistry::Shared());
    RegisterBoardComponents(engine::ComponentRegistry::Shared());
    // The two places refer to each other, and place 40 names Board/1 before that object appears in
    // the text. Such links can be filled in only once both objects exist, whatever their order in
    // the file.
    const char* text = R"({"name": "BoardTest", "objects": [
      {"name": "Board", "components": [{"component": "BoardController", "spawnParent": "Board/Pieces", "spawnPosition": "Board/40"}],
       "children": [
         {"name": "40", "children": [{"name": "Highlight", "active": false}],
          "components": [{"component": "Place", "position": 40, "next": "Board/1", "effect": "Board/40/Highlight"}]},
         {"name": "1", "components": [{"component": "Place", "position": 1, "next": "Board/40", "side": "Board/40", "isExist": true}]},
         {"name": "Pieces"}]},
      {"name": "Piece",
       "components": [{"component": "SkeletonAnimation"}, {"component": "BoxCollider"},
                      {"component": "CharacterPlayer", "skeletonAnimation": "Piece", "collider": "Piece", "selectUI": "Piece/Select",
                       "cancelable": "Piece/Cancel", "groupingSlots": ["Piece/Slot0", "Piece/Slot1"], "moveSound": null,
                       "placeOriginalScale": [2, 2, 2]}],
       "children": [{"name": "Select"}, {"name": "Cancel"}, {"name": "Slot0"}, {"name": "Slot1"}]},
      {"name": "Entry", "components": [{"component": "UnitUI", "unitIndex": 1, "selectUI": "Entry"}]}]})";
    std::string error;
    auto document = engine::SceneDocument::Parse(text, "scenes/board_test.json", &error);
    // Malformed text stops the test here, before the document is dereferenced for the build.
    ASSERT_TRUE(document) << error;
    engine::SceneProblems problems;
    runtime.RunBuilder([&] { problems = engine::SceneBuilder::Build(*document, runtime.activeScene()); });
    // ADD_FAILURE does not end the test, so every build problem is listed in one run.
    for (const auto& problem : problems) ADD_FAILURE() << problem.ToString();

    auto find = [&](std::string_view path) { return engine::FindObjectByPath(runtime.activeScene(), path); };
    auto* start = find("Board/40")->GetComponent<Place>();
    auto* one = find("Board/1")->GetComponent<Place>();
    ASSERT_TRUE(start && one);
    EXPECT_EQ(start->position, 40);
    EXPECT_EQ(start->next, one);
    // Highlight is inactive in the scene text, so both the reference and the lookup by path have
    // to reach inactive objects.
    EXPECT_EQ(start->effect, find("Board/40/Highlight"));
    EXPECT_EQ(one->side, start);
    EXPECT_TRUE(one->isExist);
    auto* board = find("Board")->GetComponent<BoardController>();
    // Both spawn fields are written as paths, but spawnPosition receives the Place component on
    // its object while spawnParent receives the object itself: the field's type decides what a
    // path yields.
    EXPECT_EQ(board->spawnPosition, start);
    EXPECT_EQ(board->spawnParent, find("Board/Pieces"));

    auto* piece = find("Piece")->GetComponent<CharacterPlayer>();
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->skeletonAnimation, find("Piece")->GetComponent<engine::SkeletonAnimation>());
    // The scene text gives the piece a BoxCollider, and the field finds it through the base type
    // Collider.
    EXPECT_EQ(piece->collider, find("Piece")->GetComponent<engine::Collider>());
    EXPECT_EQ(piece->selectUI, find("Piece/Select"));
    // Slots must keep the order of the JSON array, as vector equality compares them position by
    // position.
    EXPECT_EQ(piece->groupingSlots, (std::vector<engine::Object*>{find("Piece/Slot0"), find("Piece/Slot1")}));
    EXPECT_EQ(piece->placeOriginalScale, glm::vec3(2.0f));
    EXPECT_EQ(find("Entry")->GetComponent<UnitUI>()->unitIndex, 1);
}

}  // namespace
}  // namespace yut
