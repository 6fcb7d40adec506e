// The screens' helper components can be placed by a scene file with their editor fields: the
// per-language pictures (UI and world), the frame animation and the base of thread-fed screens.
#include "game/ScreenComponents.hpp"

#include <gtest/gtest.h>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/SceneBuilder.hpp"
#include "engine/scene/SceneDocument.hpp"
#include "engine/scene/ScenePath.hpp"
#include "game/GameComponents.hpp"
#include "screens/CanvasAnimator.hpp"
#include "screens/LocalizeImage.hpp"
#include "screens/LocalizeSpriteRenderer.hpp"
#include "screens/UIBase.hpp"

namespace yut {
namespace {

// The scene the test parses and builds: a canvas with three children, and a world object beside
// it. Fields that refer to objects hold paths from the scene's root, such as "Canvas/Spinner", and
// the test looks objects up by the same paths, so renaming an object means changing both.
constexpr const char* kScene = R"({
  "name": "Placed",
  "objects": [
    { "name": "Canvas", "rect": {}, "components": [{ "component": "Canvas" }], "children": [
      { "name": "Title", "rect": {}, "components": [
        { "component": "LocalizeImage", "sprite": "sprites/ui/units/tile", "raycastTarget": false,
          "koreanSourceImage": "sprites/ui/units/tile", "EnglishSourceImage": "sprites/ui/units/glow",
          "arabicSourceImage": "sprites/ui/units/select", "japaneseSourceImage": "sprites/ui/units/cancel" } ] },
      { "name": "Spinner", "rect": {}, "components": [
        { "component": "Image" },
        { "component": "CanvasAnimator", "image": "Canvas/Spinner", "duration": 0.5,
          "sprites": ["sprites/ui/units/tile", "sprites/ui/units/glow"] } ] },
      { "name": "Screen", "rect": {}, "components": [{ "component": "UIBase" }] }
    ] },
    { "name": "Sign", "components": [
      { "component": "SpriteRenderer", "sprite": "sprites/ui/units/tile" },
      { "component": "LocalizeSpriteRenderer", "spriteRenderer": "Sign", "koreanSprite": "sprites/ui/units/tile",
        "englishSprite": "sprites/ui/units/glow", "arabicSprite": "sprites/ui/units/select",
        "japaneseSprite": "sprites/ui/units/cancel" } ] }
  ]
})";

TEST(ScreenComponentsTest, APlacedSceneSetsThePerLanguagePicturesTheAnimationAndTheScreenBase) {
    // The component types go into the shared registry before the build, which has to turn names
    // such as "LocalizeImage" into components.
    RegisterGameComponents(engine::ComponentRegistry::Shared());
    engine::Runtime runtime;
    const auto document = engine::SceneDocument::Parse(kScene, "placed.json");
    ASSERT_NE(document, nullptr);
    // Declared outside the lambda, which captures it by reference, so the build's result is still
    // there to report afterwards.
    engine::SceneProblems problems;
    runtime.RunBuilder([&] { problems = engine::SceneBuilder::Build(*document, runtime.activeScene()); });
    // ADD_FAILURE doesn't end the test, so one run lists every problem the build returned.
    for (const auto& problem : problems) ADD_FAILURE() << problem.ToString();
    const auto find = [&](const char* path) { return engine::FindObjectByPath(runtime.activeScene(), path); };

    const auto* title = find("Canvas/Title")->GetComponent<LocalizeImage>();
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->EnglishSourceImage, nullptr);
    ASSERT_NE(title->japaneseSourceImage, nullptr);
    // The scene names glow for English and cancel for Japanese, so equal pointers would mean that
    // two keys ended in one picture. The null checks come first because a null and a loaded
    // picture would also differ.
    EXPECT_NE(title->EnglishSourceImage, title->japaneseSourceImage);
    EXPECT_FALSE(title->raycastTarget) << "the image's own fields are read too";

    const auto* spinner = find("Canvas/Spinner")->GetComponent<Kestrane::Common::CanvasAnimator>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->sprites.size(), 2u);
    EXPECT_FLOAT_EQ(spinner->duration, 0.5f);
    // The scene gives "image" as an object's path, but the field must hold the Image component on
    // that object, here the one beside the animator. Comparing pointers proves it is that very
    // instance.
    EXPECT_EQ(spinner->image.get(), find("Canvas/Spinner")->GetComponent<engine::Image>());

    EXPECT_NE(find("Canvas/Screen")->GetComponent<Kestrane::Common::UIBase>(), nullptr);

    const auto* sign = find("Sign")->GetComponent<LocalizeSpriteRenderer>();
    ASSERT_NE(sign, nullptr);
    // The same path-to-component step for a world object: "Sign" must lead to the renderer on the
    // sign itself.
    EXPECT_EQ(sign->spriteRenderer.get(), find("Sign")->GetComponent<engine::SpriteRenderer>());
    EXPECT_NE(sign->arabicSprite, nullptr);
    EXPECT_NE(sign->arabicSprite, sign->englishSprite);
}

}  // namespace
}  // namespace yut
