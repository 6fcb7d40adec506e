/*
 * Checks how a material's shader name and properties turn one triangle into draw commands. Each
 * test submits the same triangle through SubmitShaded into a bare RenderFrame, with no runtime or
 * backend, and reads back the number of commands, their vertex colours and their textures. Two
 * cases go beyond that: one follows a texture's silhouette when its pixels change, the other
 * captures the log.
 */
#include "engine/render/Shading.hpp"

#include <gtest/gtest.h>

#include "engine/log/Log.hpp"

namespace engine {
namespace {

class ShadingTest : public ::testing::Test {
protected:
    ShadingTest() {
        Bitmap pixels(2, 1);
        // The two pixels differ in colour and alpha, so a silhouette can be seen to whiten the
        // colour and keep the alpha.
        pixels.SetPixel(0, 0, {200, 10, 10, 255});
        pixels.SetPixel(1, 0, {10, 200, 10, 64});
        texture = Texture::Create("body", std::move(pixels));
        frame.Reset(100, 100);
    }

    // The vertex alpha of 200 is the base of the expected values: a strength of 0.5 gives 100, one
    // of 0.25 gives 50.
    void Submit(const Material* material) {
        std::vector<DrawVertex> triangle{{{0, 0}, {255, 255, 255, 200}, {0, 0}},
                                         {{10, 0}, {255, 255, 255, 200}, {1, 0}},
                                         {{0, 10}, {255, 255, 255, 200}, {0, 1}}};
        SubmitShaded(frame, material, texture, triangle, {}, std::nullopt, "Piece", "body");
    }

    // Reads the first vertex only, which is enough because the three vertices submitted share one
    // colour.
    Color32 ColorOf(std::size_t command) const { return frame.VerticesOf(frame.commands()[command])[0].color; }

    TexturePtr texture;
    RenderFrame frame;
};

TEST_F(ShadingTest, DefaultMultipliesByTheMainColour) {
    Material material;
    material.SetColor({1, 0.5f, 0, 1});
    Submit(&material);
    ASSERT_EQ(frame.commands().size(), 1u);
    EXPECT_EQ(ColorOf(0), (Color32{255, 128, 0, 200}));
    EXPECT_EQ(frame.commands()[0].texture, texture);
}

TEST_F(ShadingTest, FillPhaseLaysTheFillColourOverTheSilhouetteAtItsStrength) {
    for (const char* shader : {"Skeleton", "Skeleton/Fill"}) {
        SCOPED_TRACE(shader);
        // Empties the frame, so the command counts below hold for this shader name alone.
        frame.Reset(100, 100);
        Material material{shader};
        material.SetColor("_FillColor", {1, 0.8f, 0, 1});
        material.SetFloat("_FillPhase", 0.5f);
        Submit(&material);
        ASSERT_EQ(frame.commands().size(), 2u);
        EXPECT_EQ(ColorOf(0), (Color32{255, 255, 255, 200}));  // the picture as it is
        EXPECT_EQ(ColorOf(1), (Color32{255, 204, 0, 100}));    // the flat colour at half strength
        const TexturePtr& silhouette = frame.commands()[1].texture;
        ASSERT_TRUE(silhouette);
        EXPECT_EQ(silhouette->pixels().GetPixel(0, 0), (Bitmap::Rgba{255, 255, 255, 255}));
        EXPECT_EQ(silhouette->pixels().GetPixel(1, 0), (Bitmap::Rgba{255, 255, 255, 64}));  // alpha kept
    }
}

TEST_F(ShadingTest, FillPhaseZeroDrawsThePictureAloneAndTheSilhouetteFollowsNewPixels) {
    Material material{"Skeleton"};
    material.SetFloat("_FillPhase", 0.0f);
    Submit(&material);
    // At phase zero the silhouette command is dropped entirely, not submitted with zero alpha.
    EXPECT_EQ(frame.commands().size(), 1u);

    auto changing = Texture::Create("changing", Bitmap(1, 1));
    // Asked for before the pixels change, so a silhouette kept from this call would be exposed by
    // the check after SetPixels.
    auto first = changing->Silhouette();
    EXPECT_EQ(first->pixels().GetPixel(0, 0)[3], 0);
    Bitmap opaque(1, 1);
    opaque.SetPixel(0, 0, {1, 2, 3, 255});
    changing->SetPixels(std::move(opaque));
    EXPECT_EQ(changing->Silhouette()->pixels().GetPixel(0, 0), (Bitmap::Rgba{255, 255, 255, 255}));
}

TEST_F(ShadingTest, TintFadesByTheFillColoursAlpha) {
    for (const char* shader : {"Tint", "Skeleton/Tint"}) {
        SCOPED_TRACE(shader);
        frame.Reset(100, 100);
        Material material{shader};
        material.SetColor("_FillColor", {1, 1, 1, 0.25f});
        Submit(&material);
        ASSERT_EQ(frame.commands().size(), 1u);
        // The fill alpha scales the vertex alpha, 200 * 0.25 = 50, and the white fill leaves the
        // colour channels at 255.
        EXPECT_EQ(ColorOf(0), (Color32{255, 255, 255, 50}));
    }
}

TEST_F(ShadingTest, AnUnknownShaderDrawsAsDefaultAndIsReportedOnce) {
    LogCapture capture;
    Material material{"Sparkle"};
    Submit(&material);
    Submit(&material);
    // Both submissions draw; only the warning is limited to one.
    EXPECT_EQ(frame.commands().size(), 2u);
    EXPECT_EQ(capture.Count("Sparkle"), 1u);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Sparkle"));
}

}  // namespace
}  // namespace engine
