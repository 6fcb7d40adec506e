/*
 * Takes physics components from scene text to a moving body: JSON is parsed, built into the active
 * scene, and the resulting fields are compared with the numbers in the text. A few steps then show
 * that the built body really falls.
 */
#include "engine/physics/PhysicsComponents.hpp"

#include <gtest/gtest.h>

#include "engine/core/Runtime.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/SceneBuilder.hpp"
#include "engine/scene/ScenePath.hpp"

namespace engine {
namespace {

TEST(PhysicsComponentsTest, BodiesAndCollidersComeFromSceneFilesAndFall) {
    // Done before the build, which has to find the component names used in the text.
    RegisterPhysicsComponents(ComponentRegistry::Shared());
    auto document = SceneDocument::Parse(R"({"objects": [
        {"name": "Stick", "transform": {"position": [0, 5, 0]}, "components": [
          {"component": "Rigidbody", "mass": 0.2, "angularDrag": 0.5},
          {"component": "BoxCollider", "center": [0, 0.1, 0], "size": [0.2, 0.05, 1]}]},
        {"name": "Pole", "components": [{"component": "CapsuleCollider", "radius": 0.1, "height": 3, "direction": 2}]}]})",
                                         "scenes/sticks.json");
    ASSERT_NE(document, nullptr);
    Runtime runtime;
    SceneProblems problems;
    runtime.RunBuilder([&] { problems = SceneBuilder::Build(*document, runtime.activeScene()); });
    // The message is evaluated only when the check fails, so problems[0] is never read from an
    // empty list.
    ASSERT_TRUE(problems.empty()) << problems[0].ToString();

    Object* stick = FindObjectByPath(runtime.activeScene(), "Stick");
    auto* body = stick->GetComponent<Rigidbody>();
    EXPECT_EQ(body->mass, 0.2f);
    EXPECT_EQ(body->angularDrag, 0.5f);
    auto* box = stick->GetComponent<BoxCollider>();
    EXPECT_EQ(box->center, glm::vec3(0, 0.1f, 0)) << "the collider's own fields and its base's";
    EXPECT_EQ(box->size, glm::vec3(0.2f, 0.05f, 1));
    auto* capsule = FindObjectByPath(runtime.activeScene(), "Pole")->GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule->direction, 2);

    // Ten steps make 0.2 seconds; the scene has no floor under the stick, so any fall shows as y
    // below 5.
    for (int i = 0; i < 10; ++i) runtime.Step(0.02);
    EXPECT_LT(stick->transform().position().y, 5.0f);
}

}  // namespace
}  // namespace engine
