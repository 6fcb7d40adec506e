#include "engine/render/SkeletonRenderer.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/anim/SkeletonFixture.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RecordingRenderBackend.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/TextureLoader.hpp"

namespace engine {
namespace {

using ::testing::ElementsAre;

// The test skeleton (anim/SkeletonFixture.hpp) in its blue skin, seen by an orthographic camera at
// 10 pixels a unit over a 200 × 100 screen, with the headless texture loader (a named white pixel
// per file).
class SkeletonRendererTest : public ::testing::Test {
protected:
    SkeletonRendererTest() {
        auto& render = runtime.services().Get<RenderSystem>();
        render.SetScreenSize(200, 100);
        render.AddBackend(recording);
        Object& eye = runtime.CreateObject("Camera");
        eye.transform().SetLocalPosition({0, 0, -10});
        auto* camera = eye.AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;
        Object& piece = runtime.CreateObject("Piece");
        animation = piece.AddComponent<SkeletonAnimation>();
        animation->skeletonDataAsset = test::TestSkeletonData();
        animation->initialSkinName = "blue";
        animation->Initialize(true);
        renderer = piece.AddComponent<SkeletonRenderer>();
    }

    std::vector<std::string> Textures() const {
        std::vector<std::string> names;
        for (const DrawRecord& r : recording->DrawnBy("Piece")) names.push_back(r.texture);
        return names;
    }

    Runtime runtime;
    std::shared_ptr<RecordingRenderBackend> recording = std::make_shared<RecordingRenderBackend>();
    SkeletonAnimation* animation = nullptr;
    SkeletonRenderer* renderer = nullptr;
};

TEST_F(SkeletonRendererTest, DrawsThePosedQuadsInSlotOrderThroughItsMaterialsRecipe) {
    runtime.Step(0.02);
    EXPECT_THAT(recording->Sources(), ElementsAre("Camera", "Piece", "Piece"));
    EXPECT_THAT(Textures(), ElementsAre("sprites/body_blue.svg", "sprites/fist.svg"));
    // Body: 40 × 20 pixels of the file at 10 a unit, 1 up from the origin: 4 × 2 units.
    const PixelRect body = recording->DrawnBy("Piece")[0].bounds;  // whole pixels, rounded outwards
    EXPECT_NEAR(body.x, 80, 1);
    EXPECT_NEAR(body.y, 30, 1);
    EXPECT_NEAR(body.width, 40, 1);
    EXPECT_NEAR(body.height, 20, 1);
    EXPECT_EQ(recording->DrawnBy("Piece")[1].color, (Color32{255, 0, 0, 128}));  // the hand slot's colour

    // The fill recipe lays each picture's silhouette over it at the fill phase's strength.
    renderer->material->SetColor("_FillColor", {0, 1, 0, 1});
    renderer->material->SetFloat("_FillPhase", 0.5f);
    runtime.Step(0.02);
    EXPECT_THAT(Textures(), ElementsAre("sprites/body_blue.svg", "sprites/body_blue.svg (silhouette)", "sprites/fist.svg",
                                        "sprites/fist.svg (silhouette)"));
    EXPECT_EQ(recording->DrawnBy("Piece")[1].color, (Color32{0, 255, 0, 128}));
    EXPECT_EQ(recording->DrawnBy("Piece")[3].color, (Color32{0, 255, 0, 64}));

    // The tint recipe fades the pictures by the fill colour's alpha.
    renderer->material->shader = "Skeleton/Tint";
    renderer->material->SetColor("_FillColor", {1, 1, 1, 0.5f});
    runtime.Step(0.02);
    EXPECT_THAT(Textures(), ElementsAre("sprites/body_blue.svg", "sprites/fist.svg"));
    EXPECT_EQ(recording->DrawnBy("Piece")[0].color, (Color32{255, 255, 255, 128}));

    renderer->SetEnabled(false);
    runtime.Step(0.02);
    EXPECT_TRUE(recording->DrawnBy("Piece").empty());
}

TEST_F(SkeletonRendererTest, ARegionWhoseTextureIsMissingIsLeftOutUntilItIsAdded) {
    LogCapture log;
    animation->state().SetAnimation(0, "swing", false);
    runtime.Step(0.8);  // the hand opens: a region of the texture "atlas", which nobody added
    runtime.Step(0.02);
    EXPECT_THAT(Textures(), ElementsAre("sprites/body_blue.svg"));
    EXPECT_EQ(log.Count("No texture named \"atlas\""), 1u);

    runtime.services().Get<TextureLoader>().Add("atlas", Texture::Create("atlas", Bitmap(4, 4)));
    runtime.Step(0.02);
    EXPECT_THAT(Textures(), ElementsAre("sprites/body_blue.svg", "atlas"));
}

}  // namespace
}  // namespace engine
