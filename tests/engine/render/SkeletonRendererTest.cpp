#include "engine/render/SkeletonRenderer.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/image/PortablePixmapDecoder.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RecordingRenderBackend.hpp"
#include "engine/render/RenderSystem.hpp"
#include "support/TempAssets.hpp"

namespace engine {
namespace {

using ::testing::ElementsAre;

// A body with a hand in front of it (slot order), the hand red and half transparent; the hand
// opens into a picture nobody drew.
constexpr const char* kPiece = R"({
  "pixelsPerUnit": 10,
  "bones": [{"name": "root"}, {"name": "hand", "parent": "root", "x": 30}],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "hand", "bone": "hand", "color": "ff000080", "attachment": "fist"}
  ],
  "skins": {"default": {
    "body": {"body": {"sprite": "sprites/body.pam", "y": 10, "width": 40, "height": 20}},
    "hand": {"fist": {"texture": "fist", "width": 10, "height": 10},
             "open": {"texture": "open_hand", "width": 10, "height": 10}}
  }},
  "animations": {"open": {"slots": {"hand": {"attachment": [{"time": 0, "name": "open"}]}}}}
})";

// The piece seen by an orthographic camera at 10 pixels a unit over a 200 × 100 screen, its
// pictures in an assets folder of the test's own.
class SkeletonRendererTest : public ::testing::Test {
protected:
    SkeletonRendererTest() {
        assets.Write("sprites/body.pam", PortablePixmapDecoder::EncodePam(Bitmap(4, 2)));
        assets.Write("sprites/fist.pam", PortablePixmapDecoder::EncodePam(Bitmap(2, 2)));
        auto& render = runtime.services().Get<RenderSystem>();
        render.SetScreenSize(200, 100);
        render.AddBackend(recording);
        Object& eye = runtime.CreateObject("Camera");
        eye.transform().SetLocalPosition({0, 0, -10});
        auto* camera = eye.AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;
        std::shared_ptr<const SkeletonData> data;
        std::string error;
        EXPECT_TRUE(SkeletonData::Parse(kPiece, "piece.json", data, error)) << error;
        Object& piece = runtime.CreateObject("Piece");
        animation = piece.AddComponent<SkeletonAnimation>();
        animation->skeletonDataAsset = data;
        animation->Initialize(true);
        renderer = piece.AddComponent<SkeletonRenderer>();
    }

    std::vector<std::string> Textures() const {
        std::vector<std::string> names;
        for (const DrawRecord& r : recording->DrawnBy("Piece")) names.push_back(r.texture);
        return names;
    }

    support::TempAssets assets;
    Runtime runtime;
    std::shared_ptr<RecordingRenderBackend> recording = std::make_shared<RecordingRenderBackend>();
    SkeletonAnimation* animation = nullptr;
    SkeletonRenderer* renderer = nullptr;
};

TEST_F(SkeletonRendererTest, DrawsThePosedQuadsInSlotOrderThroughItsMaterialsRecipe) {
    runtime.Step(0.02);
    EXPECT_THAT(recording->Sources(), ElementsAre("Camera", "Piece", "Piece"));
    EXPECT_THAT(Textures(), ElementsAre("body", "fist"));  // a sprite by its path, a texture by its name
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
    EXPECT_THAT(Textures(), ElementsAre("body", "body (silhouette)", "fist", "fist (silhouette)"));
    EXPECT_EQ(recording->DrawnBy("Piece")[1].color, (Color32{0, 255, 0, 128}));
    EXPECT_EQ(recording->DrawnBy("Piece")[3].color, (Color32{0, 255, 0, 64}));

    // The tint recipe fades the pictures by the fill colour's alpha.
    renderer->material->shader = "Skeleton/Tint";
    renderer->material->SetColor("_FillColor", {1, 1, 1, 0.5f});
    runtime.Step(0.02);
    EXPECT_THAT(Textures(), ElementsAre("body", "fist"));
    EXPECT_EQ(recording->DrawnBy("Piece")[0].color, (Color32{255, 255, 255, 128}));

    renderer->SetEnabled(false);
    runtime.Step(0.02);
    EXPECT_TRUE(recording->DrawnBy("Piece").empty());
}

TEST_F(SkeletonRendererTest, ARegionWhosePictureCannotBeLoadedIsLeftOutAndReportedOnce) {
    LogCapture log;
    animation->state().SetAnimation(0, "open", true);
    for (int i = 0; i < 5; ++i) runtime.Step(0.02);
    EXPECT_THAT(Textures(), ElementsAre("body"));
    EXPECT_EQ(log.Count("open_hand"), 1u);
}

}  // namespace
}  // namespace engine
