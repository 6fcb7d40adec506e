// The skeleton renderer drawn by the software backend: a skeleton of one quad, plain and with
// "_FillPhase" 0.5, must give exactly the picture of the same two sprites drawn with the same
// recipe (the committed fill_phase_half reference); the tint recipe fades it.
#include <gtest/gtest.h>

#include <cmath>

#include "PictureCheck.hpp"
#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/image/PortablePixmapDecoder.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SkeletonRenderer.hpp"
#include "engine/sdl/SdlRenderBackend.hpp"
#include "support/TempAssets.hpp"

namespace engine {
namespace {

// One bone, one slot showing the texture "disc", 48 pixels square at 20 pixels a unit.
constexpr const char* kOneQuad = R"({
  "pixelsPerUnit": 20,
  "bones": [{"name": "root"}],
  "slots": [{"name": "body", "bone": "root", "attachment": "body"}],
  "skins": {"default": {"body": {"body": {"texture": "disc", "width": 48, "height": 48}}}}
})";

// A disc: orange in the middle fading to red at the rim, transparent outside.
Bitmap Disc(int size) {
    Bitmap pixels(size, size);
    const float r = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance from the pixel's centre to the disc's, as a share of the radius. At size
            // 48, pixel (0, 0) gives about 1.38 and is skipped, while a pixel halfway out has d =
            // 0.5 and a green of 80.
            const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r) / r;
            if (d > 1) continue;
            pixels.SetPixel(x, y, {230, static_cast<std::uint8_t>(160 * (1 - d)), 40, 255});
        }
    }
    return pixels;
}

class SkeletonRendererPictureTest : public ::testing::Test {
protected:
    // A constructor cannot use ASSERT_TRUE, so failures here are only recorded; each test
    // therefore begins by asserting offscreen and data before it touches them.
    SkeletonRendererPictureTest() {
        std::string error;
        offscreen = SdlRenderBackend::CreateOffscreen(160, 80, error);
        EXPECT_TRUE(offscreen) << error;
        auto& render = runtime.services().Get<RenderSystem>();
        // The screen size matches the offscreen surface, so the pixel positions worked out from
        // the camera hold in the picture that is read back.
        render.SetScreenSize(160, 80);
        if (offscreen) render.AddBackend(offscreen);
        assets.Write("sprites/disc.pam", PortablePixmapDecoder::EncodePam(Disc(48)));
        EXPECT_TRUE(SkeletonData::Parse(kOneQuad, "one-quad.json", data, error)) << error;
        Object& eye = runtime.CreateObject("Camera");
        eye.transform().SetLocalPosition({0, 0, -10});
        auto* camera = eye.AddComponent<Camera>();
        camera->orthographic = true;
        // Half the visible height in units: 80 pixels over 4 units. World x therefore lands on
        // pixel column 80 + 20x, and the view is 8 units wide.
        camera->orthographicSize = 2;  // 20 pixels a unit
        camera->backgroundColor = {0.12f, 0.10f, 0.18f, 1};
    }

    // Builds a piece at height 0 with its centre at x. The skeleton is assigned and initialised
    // before the renderer is added, and the renderer is returned so that a test can change its
    // material before Draw.
    SkeletonRenderer& AddPiece(const std::string& name, float x) {
        Object& piece = runtime.CreateObject(name);
        piece.transform().SetLocalPosition({x, 0, 0});
        auto* animation = piece.AddComponent<SkeletonAnimation>();
        animation->skeletonDataAsset = data;
        animation->Initialize(true);
        return *piece.AddComponent<SkeletonRenderer>();
    }

    Bitmap Draw() {
        // One step of the runtime renders the frame into the offscreen backend, so every piece and
        // material value must be set before this call.
        runtime.Step(0.02);
        return offscreen->ReadPixels();
    }

    support::TempAssets assets;
    Runtime runtime;
    std::shared_ptr<SdlRenderBackend> offscreen;
    std::shared_ptr<const SkeletonData> data;
};

TEST_F(SkeletonRendererPictureTest, FillPhaseHalfLaysHalfTheFillColourOverTheQuadsOwnShape) {
    ASSERT_TRUE(offscreen && data);
    // The fill colour is white on both pieces, so the phase is the only material value the test
    // sets differently.
    AddPiece("plain", -1.8f).material->SetColor("_FillColor", {1, 1, 1, 1});
    SkeletonRenderer& glowing = AddPiece("glowing", 1.8f);
    glowing.material->SetColor("_FillColor", {1, 1, 1, 1});
    glowing.material->SetFloat("_FillPhase", 0.5f);
    const Bitmap picture = Draw();
    test::ExpectMatchesReference(picture, "fill_phase_half");
    // Pieces at -1.8 and 1.8 have their centres at columns 44 and 116, so both samples come from
    // the same spot of the disc.
    const auto plain = picture.GetPixel(44, 40);
    const auto glow = picture.GetPixel(116, 40);
    // Halfway to white: a red of 230 becomes about 242 and a blue of 40 about 147.
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(glow[k], (plain[k] + 255) / 2, 3) << k;
    // The quads cover rows 16 to 63, so row 4 is background above both and must not be brightened
    // by the fill.
    EXPECT_EQ(picture.GetPixel(116, 4), picture.GetPixel(44, 4));
}

TEST_F(SkeletonRendererPictureTest, TheTintRecipeFadesTheQuadByTheFillColoursAlpha) {
    ASSERT_TRUE(offscreen && data);
    SkeletonRenderer& faded = AddPiece("faded", 0);
    faded.material->shader = "Skeleton/Tint";
    faded.material->SetColor("_FillColor", {1, 1, 1, 0.5f});
    const Bitmap picture = Draw();
    const auto background = picture.GetPixel(4, 4);
    const auto centre = picture.GetPixel(80, 40);
    const Bitmap::Rgba disc{230, 160, 40, 255};  // the disc's centre
    // An alpha of 0.5 leaves the average of disc and background. The camera's red of 0.12 is about
    // 31, so the centre's red should be near (31 + 230) / 2 = 130.
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(centre[k], (background[k] + disc[k]) / 2, 4) << k;
}

}  // namespace
}  // namespace engine
