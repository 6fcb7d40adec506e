/*
 * Draws small scenes and hand-built frames with the SDL backend into memory and checks the pixels.
 * The fixture's tests go through a runtime: Open() attaches an offscreen backend to the render
 * system, objects or overlays are added, and Draw() steps one frame and reads the picture back.
 * Some results are compared with reference pictures, others with values worked out from the blend.
 * The later tests bypass the runtime and hand the same frames to a long-lived backend and to a
 * fresh one, whose pictures must be identical.
 */
#include "engine/sdl/SdlRenderBackend.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "PictureCheck.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/sdl/SdlTextRasterizer.hpp"

namespace engine {
namespace {

using test::ExpectMatchesReference;

// A small scene drawn by the render system into an offscreen software backend.
class SdlRenderBackendTest : public ::testing::Test {
protected:
    // Has to run before Draw(), which uses the backend made here. The render system gets the same
    // size as the backend, so screen pixels and picture pixels coincide.
    void Open(int width, int height) {
        std::string error;
        offscreen = SdlRenderBackend::CreateOffscreen(width, height, error);
        ASSERT_TRUE(offscreen) << error;
        render.SetScreenSize(width, height);
        render.AddBackend(offscreen);
    }

    // The render system draws during the step, so the picture read afterwards is that of the frame
    // just run.
    Bitmap Draw() {
        runtime.Step(0.02);
        return offscreen->ReadPixels();
    }

    Camera& AddCamera(glm::vec3 position, glm::vec3 euler, bool orthographic) {
        Object& object = runtime.CreateObject("Camera");
        object.transform().SetLocalPosition(position);
        object.transform().SetLocalEulerAngles(euler);
        auto* camera = object.AddComponent<Camera>();
        camera->orthographic = orthographic;
        camera->backgroundColor = {0.12f, 0.10f, 0.18f, 1};
        return *camera;
    }

    Runtime runtime;
    // A reference into the runtime's services, so `runtime` must stay declared above it: members
    // are initialised in order of declaration.
    RenderSystem& render = runtime.services().Get<RenderSystem>();
    std::shared_ptr<SdlRenderBackend> offscreen;
};

// A disc: orange in the middle fading to red at the rim, transparent outside.
TexturePtr Disc(int size) {
    Bitmap pixels(size, size);
    const float r = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance of the pixel's centre from the disc's, as a share of the radius. For size
            // 16, pixel (8, 8) lies 0.5 off in both directions, so d is about 0.088 and green
            // comes to 145.
            const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r) / r;
            if (d > 1) continue;
            pixels.SetPixel(x, y, {230, static_cast<std::uint8_t>(160 * (1 - d)), 40, 255});
        }
    }
    return Texture::Create("disc", std::move(pixels));
}

TEST_F(SdlRenderBackendTest, DrawsALineOfTextInEachScript) {
    std::string error;
    auto text = SdlTextRasterizer::Create(error);
    ASSERT_TRUE(text) << error;
    struct Case {
        const char* name;
        const char* text;
        const char* language;
    };
    const Case cases[] = {
        {"text_hangul", "윷놀이 한 판, 모가 나왔다!", "ko"},
        {"text_kana_kanji", "ゆんのり：新年の勝負", "ja"},
        {"text_latin", "Yut Nori: throw the sticks!", "en"},
        // "لعبة يوت" in the display form the localization gives: presentation forms, visual order.
        {"text_arabic", "\uFE95\uFEEE\uFEF3 \uFE94\uFE92\uFECC\uFEDF", "ar"},
    };
    Open(360, 48);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextStyle style;
        style.size = 28;
        style.language = c.language;
        auto picture = text->Rasterize(c.text, style);
        // No character may lack a glyph in the fonts found for its language; otherwise the
        // reference would be compared with a line full of gaps.
        EXPECT_TRUE(picture.layout.missing.empty());
        ASSERT_GT(picture.bitmap.width(), 0);
        auto texture = Texture::Create(c.name, std::move(picture.bitmap));
        // The callback holds the texture by reference. Declared after it, the overlay handle is
        // destroyed before it at the end of each pass.
        auto overlay = render.AddOverlay(0, [&](RenderFrame& frame) {
            const float w = static_cast<float>(texture->width());
            const float h = static_cast<float>(texture->height());
            const Color32 gold{255, 214, 90, 255};
            const DrawVertex quad[] = {{{8, 4}, gold, {0, 0}},
                                       {{8 + w, 4}, gold, {1, 0}},
                                       {{8 + w, 4 + h}, gold, {1, 1}},
                                       {{8, 4 + h}, gold, {0, 1}}};
            // Two triangles that share the diagonal from corner 0 to corner 2.
            const int indices[] = {0, 1, 2, 0, 2, 3};
            frame.AddTriangles(texture, quad, indices, std::nullopt, "Label", c.name);
        });
        ExpectMatchesReference(Draw(), c.name);
    }
}

TEST_F(SdlRenderBackendTest, DrawsALitBoxWhoseFacesShadeByTheLight) {
    Open(160, 120);
    AddCamera({0, 1.6f, -3.2f}, {25, 0, 0}, false);
    Object& sun = runtime.CreateObject("Sun");
    sun.transform().SetLocalEulerAngles({50, 35, 0});
    sun.AddComponent<Light>()->intensity = 0.7f;
    // A little light everywhere keeps faces turned away from the sun above black, so they still
    // show the box's colour.
    render.ambientLight = glm::vec3(0.25f);
    Object& box = runtime.CreateObject("Box");
    box.transform().SetLocalEulerAngles({0, 35, 0});
    box.AddComponent<MeshRenderer>()->mesh = Mesh::Box({1.4f, 1, 1.4f}, {0.85f, 0.25f, 0.2f, 1});
    const Bitmap picture = Draw();
    ExpectMatchesReference(picture, "lit_box");
    // Top, left and right faces: three shades of the one colour, each covering a face's worth of pixels.
    std::map<Bitmap::Rgba, int> shades;
    // The camera's clear colour in bytes: 0.12, 0.10 and 0.18 times 255, rounded.
    const Bitmap::Rgba background{31, 26, 46, 255};
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Counts pixels by exact colour. This works because a flat face under a directional
            // light has a single shade.
            if (picture.GetPixel(x, y) != background) ++shades[picture.GetPixel(x, y)];
        }
    }
    std::vector<Bitmap::Rgba> faces;
    for (const auto& [shade, count] : shades) {
        // A shade on 300 pixels or fewer is not taken for a face.
        if (count > 300) faces.push_back(shade);
    }
    ASSERT_EQ(faces.size(), 3u);
    for (const auto& face : faces) EXPECT_GT(face[0], face[1]) << "still red";
}

TEST_F(SdlRenderBackendTest, FillPhaseHalfBlendsTheFillColourOverTheSpriteItself) {
    Open(160, 80);
    Camera& camera = AddCamera({0, 0, -10}, {0, 0, 0}, true);
    // The size is half the view's height, so 80 pixels cover 4 units.
    camera.orthographicSize = 2;  // 20 pixels per unit
    // At 20 pixels a unit the disc is 2.4 units wide and lands on 48 screen pixels, one for each
    // texel.
    const auto sprite = Sprite::Create(Disc(48), {0, 0, 48, 48}, {0.5f, 0.5f}, 20);
    for (float phase : {0.0f, 0.5f}) {
        Object& piece = runtime.CreateObject(phase == 0 ? "plain" : "glowing");
        piece.transform().SetLocalPosition({phase == 0 ? -1.8f : 1.8f, 0, 0});
        auto* renderer = piece.AddComponent<SpriteRenderer>();
        renderer->sprite = sprite;
        // Each piece gets its own material; a shared one would give both the phase set last.
        renderer->material = std::make_shared<Material>("Skeleton");
        renderer->material->SetColor("_FillColor", {1, 1, 1, 1});
        renderer->material->SetFloat("_FillPhase", phase);
    }
    const Bitmap picture = Draw();
    ExpectMatchesReference(picture, "fill_phase_half");
    // At the centres: half way between the picture and white, and the background stays as it was
    // around the disc (the silhouette keeps the picture's alpha).
    const auto plain = picture.GetPixel(44, 40);
    const auto glowing = picture.GetPixel(116, 40);
    // Half way to white: a channel of 100 on the plain disc should be about (100 + 255) / 2 = 177
    // on the glowing one.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(glowing[static_cast<std::size_t>(k)], (plain[static_cast<std::size_t>(k)] + 255) / 2, 3) << k;
    // The discs reach from y = 16 to y = 64, so y = 4 is background above both.
    EXPECT_EQ(picture.GetPixel(116, 4), picture.GetPixel(44, 4));
}

TEST_F(SdlRenderBackendTest, TranslucentFlatTrianglesBlendOverTheClearAndOpaqueOnesCoverIt) {
    Open(8, 8);
    auto overlay = render.AddOverlay(0, [&](RenderFrame& frame) {
        frame.Clear({0, 0, 1, 1}, std::nullopt, "Background");
        const auto square = [&](float x, Color32 color) {
            const DrawVertex quad[] = {
                {{x, 0}, color, {}}, {{x + 4, 0}, color, {}}, {{x + 4, 8}, color, {}}, {{x, 8}, color, {}}};
            const int indices[] = {0, 1, 2, 0, 2, 3};
            frame.AddTriangles(nullptr, quad, indices, std::nullopt, "Square", "");
        };
        // Alpha 128 over the blue clear leaves about 128 of red and 255 - 128 = 127 of blue.
        square(0, {255, 0, 0, 128});
        square(4, {0, 255, 0, 255});
    });
    const Bitmap picture = Draw();
    const auto half = picture.GetPixel(1, 4);
    EXPECT_NEAR(half[0], 128, 2);
    EXPECT_NEAR(half[2], 127, 2);
    EXPECT_EQ(picture.GetPixel(6, 4), (Bitmap::Rgba{0, 255, 0, 255}));
}

TEST_F(SdlRenderBackendTest, UploadsATextureAgainWhenItsPixelsChangeAndDropsItWhenItIsGone) {
    Open(16, 16);
    auto texture = Texture::Create("swatch", Bitmap(1, 1));
    const auto fill = [&](Bitmap::Rgba colour) {
        Bitmap pixels(1, 1);
        pixels.SetPixel(0, 0, colour);
        // The texture object stays the same and only its pixels change, so a backend that went by
        // identity alone would keep showing the old colour.
        texture->SetPixels(std::move(pixels));
    };
    fill({255, 0, 0, 255});
    // The overlay watches without owning, so that resetting `texture` below can really end its
    // life.
    std::weak_ptr<const Texture> watched = texture;
    auto overlay = render.AddOverlay(0, [&](RenderFrame& frame) {
        auto shown = watched.lock();
        if (!shown) return;
        const DrawVertex quad[] = {
            {{0, 0}, {}, {0, 0}}, {{16, 0}, {}, {1, 0}}, {{16, 16}, {}, {1, 1}}, {{0, 16}, {}, {0, 1}}};
        const int indices[] = {0, 1, 2, 0, 2, 3};
        // Only the top-left quarter: the clip rectangle bounds the triangles.
        frame.AddTriangles(shown, quad, indices, PixelRect{0, 0, 8, 8}, "Swatch", "swatch");
    });
    EXPECT_EQ(Draw().GetPixel(2, 2), (Bitmap::Rgba{255, 0, 0, 255}));
    fill({0, 255, 0, 255});
    const Bitmap green = Draw();
    EXPECT_EQ(green.GetPixel(2, 2), (Bitmap::Rgba{0, 255, 0, 255}));
    EXPECT_EQ(green.GetPixel(12, 12), (Bitmap::Rgba{0, 0, 0, 255}));  // outside the clip: the clear
    // Still one after two different contents: the count is of textures held now, and the new
    // pixels replaced the old.
    EXPECT_EQ(offscreen->texturesUploaded(), 1u);

    texture.reset();
    // Dropping may take a while, so the backend gets 300 frames without the texture before the
    // count is checked.
    for (int i = 0; i < 300; ++i) runtime.Step(0.02);
    EXPECT_EQ(offscreen->texturesUploaded(), 0u);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Draws `frame` with `kept` (which mends its last picture) and with a new backend that draws it
// whole, and expects the same pixels.
void ExpectSamePictureAsDrawnWhole(SdlRenderBackend& kept, const RenderFrame& frame, int step) {
    std::string error;
    // Call this once for each step, in order: what the kept backend draws now also depends on the
    // frames it drew before.
    kept.Draw(frame);
    auto whole = SdlRenderBackend::CreateOffscreen(frame.width(), frame.height(), error);
    ASSERT_TRUE(whole) << error;
    whole->Draw(frame);
    // The pixels must be equal with no tolerance, since the same rasteriser made both pictures.
    const Bitmap a = kept.ReadPixels(), b = whole->ReadPixels();
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x)
            ASSERT_EQ(a.GetPixel(x, y), b.GetPixel(x, y)) << x << "," << y << " step " << step;
    }
}

// A frame of a still background (a clear, a full opaque quad, a translucent disc) under a small
// square that moves along with `step`; `shade` recolours the background.
void StillBackgroundFrame(RenderFrame& frame, const TexturePtr& disc, int step, std::uint8_t shade) {
    // The same frame object is filled anew at each step, so Reset() has to come before anything is
    // added.
    frame.Reset(32, 24);
    frame.Clear({0.1f, 0.1f, 0.2f, 1}, PixelRect{0, 0, 32, 24}, "Camera");
    const auto quad = [&](float x, float y, float w, float h, Color32 color, const TexturePtr& texture) {
        const DrawVertex v[] = {{{x, y}, color, {0, 0}},
                                {{x + w, y}, color, {1, 0}},
                                {{x + w, y + h}, color, {1, 1}},
                                {{x, y + h}, color, {0, 1}}};
        const int indices[] = {0, 1, 2, 0, 2, 3};
        frame.AddTriangles(texture, v, indices, std::nullopt, "Quad", "");
    };
    quad(0, 0, 32, 24, {shade, 60, 40, 255}, nullptr);
    // The 16-texel disc is stretched to 20 pixels and partly see-through, so the kept background
    // includes scaling and blending.
    quad(4, 2, 20, 20, {255, 255, 255, 200}, disc);
    // The square's left edge runs from 0 to 23 and, being 6 wide, stays inside the 32 pixels. At
    // step 24 it jumps back to the left edge, a move far longer than one pixel.
    quad(static_cast<float>(step % 24), 8, 6, 6, {30, 200, 90, 255}, nullptr);
}

TEST(SdlRenderBackendKeptTest, AKeptStillBackgroundGivesThePictureOfDrawingEachFrameWhole) {
    std::string error;
    // One backend lives through all the steps; a new one in each would have no earlier picture to
    // reuse.
    auto kept = SdlRenderBackend::CreateOffscreen(32, 24, error);
    ASSERT_TRUE(kept) << error;
    const TexturePtr disc = Disc(16);
    RenderFrame frame;
    // Twenty frames of a moving square, the background recoloured half way through: the kept part
    // is made, used, dropped when it changes and made again.
    for (int step = 0; step < 40; ++step) {
        StillBackgroundFrame(frame, disc, step, step < 20 ? 170 : 90);
        ExpectSamePictureAsDrawnWhole(*kept, frame, step);
        // An assertion in the helper leaves only the helper, so the loop has to stop itself at the
        // first wrong frame.
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A busy frame of 96×64 at `step`: a still textured backdrop, a grid of textured cells sharing
// corners (a sliced panel), a picture shown texel for texel that slides a pixel at a time, a
// scaled picture that grows and fades, a turning one, a flat square that moves by fractions of a
// pixel, and a picture that appears for a few frames and goes.
void BusyFrame(RenderFrame& frame, const TexturePtr& disc, const TexturePtr& card, int step) {
    frame.Reset(96, 64);
    frame.Clear({0.2f, 0.1f, 0.1f, 1}, std::nullopt, "Camera");
    const auto quad = [&](glm::vec2 at, glm::vec2 size, float turn, Color32 color, const TexturePtr& texture,
                          glm::vec4 uv = {0, 0, 1, 1}) {
        // The corners are the centre plus or minus two half-axes turned by `turn`. With no turn, a
        // quad at (40, 4) of size 16 × 16 spans (40, 4) to (56, 20).
        const glm::vec2 c = at + size / 2.0f;
        const glm::vec2 x = glm::vec2(std::cos(turn), std::sin(turn)) * size.x / 2.0f;
        const glm::vec2 y = glm::vec2(-std::sin(turn), std::cos(turn)) * size.y / 2.0f;
        const DrawVertex v[] = {{c - x - y, color, {uv.x, uv.y}},
                                {c + x - y, color, {uv.z, uv.y}},
                                {c + x + y, color, {uv.z, uv.w}},
                                {c - x + y, color, {uv.x, uv.w}}};
        const int indices[] = {0, 1, 2, 0, 2, 3};
        frame.AddTriangles(texture, v, indices, std::nullopt, "Quad", "");
    };
    quad({0, 0}, {96, 64}, 0, {255, 255, 255, 255}, card);
    // A 3×3 grid of cells over one texture, each cell's corners shared with its neighbours.
    std::vector<DrawVertex> grid;
    // Nine cells need 4 × 4 corners. The spacing of 10.5 by 9.25 puts the inner edges on fractions
    // of a pixel, where a seam or a pixel blended twice would show.
    for (int gy = 0; gy < 4; ++gy) {
        for (int gx = 0; gx < 4; ++gx) {
            const float u = static_cast<float>(gx) / 3, v = static_cast<float>(gy) / 3;
            grid.push_back({{6 + 10.5f * static_cast<float>(gx), 30 + 9.25f * static_cast<float>(gy)},
                            {255, 255, 255, 220},
                            {u, v}});
        }
    }
    std::vector<int> cells;
    for (int gy = 0; gy < 3; ++gy) {
        for (int gx = 0; gx < 3; ++gx) {
            // The cell's top-left corner; its neighbours are i + 1 to the right, i + 4 below and i
            // + 5 across. The middle cell has i = 5 and gives the triangles 5, 6, 10 and 5, 10, 9.
            const int i = gy * 4 + gx;
            cells.insert(cells.end(), {i, i + 1, i + 5, i, i + 5, i + 4});
        }
    }
    frame.AddTriangles(disc, grid, cells, std::nullopt, "Panel", "");
    // Drawn at the disc's own size on whole pixels. The left edge runs from 40 to 69 and wraps at
    // step 30.
    quad({static_cast<float>(40 + step % 30), 4}, {16, 16}, 0, {255, 255, 255, 255}, disc);
    // The side grows from 10 to 23.6 over nine steps and then snaps back, so the picture must also
    // be mended where the larger one was.
    const float grow = 10 + static_cast<float>(step % 9) * 1.7f;
    // Alpha falls by 6 a step and reaches 16 at step 39. From step 42 on it would be negative and
    // wrap in the cast, so a longer run needs another fade.
    quad({60 - grow / 2, 40 - grow / 2}, {grow, grow}, 0, {255, 240, 200, static_cast<std::uint8_t>(250 - step * 6)},
         disc);
    // Shows the middle half of the card in both directions. At 0.2 radians a step it makes more
    // than a full turn in 40 steps.
    quad({20, 6}, {18, 12}, 0.2f * static_cast<float>(step), {180, 255, 180, 200}, card, {0.25f, 0.25f, 0.75f, 0.75f});
    quad({5 + 0.37f * static_cast<float>(step), 20}, {7, 7}, 0, {30, 200, 90, 160}, nullptr);
    // Visible at steps 5 to 7 of every twelve, so the run covers a picture appearing as well as
    // the background coming back where it was.
    if (step % 12 >= 5 && step % 12 < 8) quad({70, 10}, {20, 30}, 0, {255, 255, 255, 255}, card);
}

TEST(SdlRenderBackendKeptTest, MendingTheKeptPictureWhereFramesChangeGivesThePictureOfDrawingEachFrameWhole) {
    std::string error;
    auto kept = SdlRenderBackend::CreateOffscreen(96, 64, error);
    ASSERT_TRUE(kept) << error;
    const TexturePtr disc = Disc(16);
    // The backdrop stretches this by four in both directions, from 24 × 16 to 96 × 64.
    Bitmap cardPixels(24, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) {
            // The factors keep the gradient within a byte: 23 × 10 = 230 and 15 × 15 = 225. Every
            // third diagonal is translucent, so the backdrop blends with the clear and cannot be
            // treated as covering it.
            cardPixels.SetPixel(x, y,
                                {static_cast<std::uint8_t>(x * 10), static_cast<std::uint8_t>(y * 15), 120,
                                 static_cast<std::uint8_t>((x + y) % 3 == 0 ? 140 : 255)});
        }
    }
    const TexturePtr card = Texture::Create("card", std::move(cardPixels));
    RenderFrame frame;
    for (int step = 0; step < 40; ++step) {
        BusyFrame(frame, disc, card, step);
        ExpectSamePictureAsDrawnWhole(*kept, frame, step);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace engine
