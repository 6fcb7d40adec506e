/*
 * Checks what the render system hands to a backend for a small 2D scene: draw order, pixel bounds,
 * colours, and which objects are left out. The fixture sets up one runtime with a camera and a
 * recording backend. A test adds sprites, calls runtime.Step to produce a frame, then reads the
 * recording by source name or inspects the system's last frame. Changes made to objects between
 * two steps are checked in the frame that follows them.
 */
#include "engine/render/RenderSystem.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/Billboard.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RecordingRenderBackend.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace engine {
namespace {

using ::testing::ElementsAre;

// A 2D scene seen by an orthographic camera 10 units tall over a 200 × 100 screen: one world
// unit is 10 pixels, the world origin is the screen's centre.
class RenderSystemTest : public ::testing::Test {
protected:
    RenderSystemTest() : render(runtime.services().Get<RenderSystem>()) {
        // Height 100 with an orthographic half-height of 5 gives 100 / (2 * 5) = 10 pixels a unit,
        // the scale behind the expected rectangles below.
        render.SetScreenSize(200, 100);
        render.AddBackend(recording);
        cameraObject = &runtime.CreateObject("Camera");
        // From z = -10 the camera looks towards positive z, so a larger z is farther away and
        // anything below -10 is behind it.
        cameraObject->transform().SetLocalPosition({0, 0, -10});
        camera = cameraObject->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;
        camera->backgroundColor = {0, 0, 1, 1};
        Bitmap pixels(10, 10);
        texture = Texture::Create("square", std::move(pixels));
        // Ten picture pixels at 10 a unit make a 1 × 1 unit sprite, which covers 10 × 10 screen
        // pixels around its centre pivot.
        sprite = Sprite::Create(texture, {0, 0, 10, 10}, {0.5f, 0.5f}, 10);
    }

    // The object's name is also the source name in the recording, so tests that look up draws by
    // name should give each sprite its own.
    SpriteRenderer* AddSprite(const std::string& name, glm::vec3 position, const std::string& layer = "Default",
                              int order = 0) {
        Object& object = runtime.CreateObject(name);
        object.transform().SetLocalPosition(position);
        auto* renderer = object.AddComponent<SpriteRenderer>();
        renderer->sprite = sprite;
        renderer->sortingLayerName = layer;
        renderer->sortingOrder = order;
        return renderer;
    }

    // Must stay declared before render: members are initialised in declaration order, and render
    // refers to a service taken from this runtime.
    Runtime runtime;
    RenderSystem& render;
    std::shared_ptr<RecordingRenderBackend> recording = std::make_shared<RecordingRenderBackend>();
    Object* cameraObject;
    Camera* camera;
    TexturePtr texture;
    SpritePtr sprite;
};

TEST_F(RenderSystemTest, DrawsBackToFrontByLayerThenOrderThenDistance) {
    // The list runs from back to front, so "Pieces" covers the other two whatever the distance of
    // its sprites.
    render.SetSortingLayers({"Background", "Default", "Pieces"});
    AddSprite("piece", {0, 0, 0}, "Pieces");
    AddSprite("near", {0, 0, -1});
    AddSprite("far", {0, 0, 2});
    AddSprite("board", {0, 0, 0}, "Background");
    // The farthest sprite of its layer, yet drawn last there, because the sorting order counts
    // before distance.
    AddSprite("on top", {0, 0, 5}, "Default", 1);
    // Both ties lie between "far" and "near" and share layer, order and position, so only the
    // order of creation separates them.
    AddSprite("tie a", {1, 0, 0});
    AddSprite("tie b", {1, 0, 0});
    runtime.Step(0.02);
    EXPECT_THAT(recording->Sources(),
                ElementsAre("Camera", "board", "far", "tie a", "tie b", "near", "on top", "piece"));
}

TEST_F(RenderSystemTest, RecordsWhereWhatAndInWhichColourItWasDrawn) {
    auto* piece = AddSprite("piece", {2, 1, 0});
    piece->SetColor({1, 0.5f, 0, 1});
    runtime.Step(0.02);
    const auto clear = recording->DrawnBy("Camera");
    ASSERT_EQ(clear.size(), 1u);
    EXPECT_EQ(clear[0].kind, DrawKind::Clear);
    EXPECT_EQ(clear[0].bounds, (PixelRect{0, 0, 200, 100}));
    EXPECT_EQ(clear[0].color, (Color32{0, 0, 255, 255}));

    const auto drawn = recording->DrawnBy("piece");
    ASSERT_EQ(drawn.size(), 1u);
    // 1 × 1 units centred at (2, 1): 10 pixels square around (120, 40), y measured down from the top.
    EXPECT_EQ(drawn[0].bounds, (PixelRect{115, 35, 10, 10}));
    // The sprite was created without a name of its own, so picture and texture both report the
    // texture's name.
    EXPECT_EQ(drawn[0].picture, "square");
    EXPECT_EQ(drawn[0].texture, "square");
    // A channel of 0.5 becomes 0.5 * 255 = 127.5, rounded up to 128.
    EXPECT_EQ(drawn[0].color, (Color32{255, 128, 0, 255}));
    EXPECT_EQ(drawn[0].triangles, 2);
}

TEST_F(RenderSystemTest, SkipsDisabledRenderersHiddenLayersAndOffCameraObjects) {
    AddSprite("shown", {0, 0, 0});
    AddSprite("disabled", {0, 0, 0})->SetEnabled(false);
    // This switches off the whole object, where the line above disables only the renderer
    // component; both must keep the sprite out.
    AddSprite("inactive", {0, 0, 0})->gameObject().SetActive(false);
    AddSprite("behind the camera", {0, 0, -20});
    SpriteRenderer* ui = AddSprite("other layer", {0, 0, 0});
    ui->gameObject().layer = 5;
    // Clears only bit 5, the object layer given to the sprite above. This layer is a number on the
    // object and has nothing to do with the named sorting layers.
    camera->cullingMask = ~(1u << 5);
    runtime.Step(0.02);
    EXPECT_THAT(recording->Sources(), ElementsAre("Camera", "shown"));
}

TEST_F(RenderSystemTest, CamerasDrawByDepthIntoTheirViewportsThenOverlaysByOrder) {
    AddSprite("piece", {0, 0, 0});
    Object& inset = runtime.CreateObject("Inset");
    inset.transform().SetLocalPosition({0, 0, -10});
    auto* second = inset.AddComponent<Camera>();
    second->orthographic = true;
    second->depth = 1;
    // The viewport is in fractions of the screen with y measured upwards, while recorded
    // rectangles measure y downwards: the upper right quarter of 200 × 100 is recorded as {100, 0,
    // 100, 50}.
    second->rect = {0.5f, 0.5f, 0.5f, 0.5f};  // the top-right quarter
    std::vector<std::string> overlays;
    // Registered first but with the higher order, so the expected "early" before "late" cannot
    // come from the order of registration. The returned handle is kept because resetting it
    // removes the overlay.
    auto late = render.AddOverlay(10, [&](RenderFrame&) { overlays.push_back("late"); });
    auto early = render.AddOverlay(-1, [&](RenderFrame& frame) {
        overlays.push_back("early");
        // The source name passed here is what makes the overlay's clear appear as "Canvas" in the
        // recording.
        frame.Clear({1, 1, 1, 1}, PixelRect{0, 0, 10, 10}, "Canvas");
    });
    runtime.Step(0.02);
    EXPECT_THAT(recording->Sources(), ElementsAre("Camera", "piece", "Inset", "piece", "Canvas"));
    // Index 2 is the clear of the second camera, after the first camera's clear and its piece.
    EXPECT_EQ(recording->LastFrame()[2].bounds, (PixelRect{100, 0, 100, 50}));
    EXPECT_THAT(overlays, ElementsAre("early", "late"));

    early.Reset();
    overlays.clear();
    runtime.Step(0.02);
    EXPECT_THAT(overlays, ElementsAre("late"));
}

TEST_F(RenderSystemTest, BuildsNothingWithoutABackendAndClearsBlackWithoutACamera) {
    // The fixture's shared pointer keeps the recording alive after its removal, so it can be
    // queried and added again.
    render.RemoveBackend(recording.get());
    runtime.Step(0.02);
    EXPECT_EQ(recording->framesPresented(), 0);

    render.AddBackend(recording);
    cameraObject->SetActive(false);
    runtime.Step(0.02);
    // With its only camera inactive the frame still holds one command, an opaque black clear.
    ASSERT_EQ(recording->LastFrame().size(), 1u);
    EXPECT_EQ(recording->LastFrame()[0].color, (Color32{0, 0, 0, 255}));
}

TEST_F(RenderSystemTest, FlippedSpritesMirrorTheirPictureAroundThePivot) {
    auto* piece = AddSprite("piece", {0, 0, 0});
    // With this pivot on the world origin, pixel (100, 50), the picture extends right and up: x
    // from 100 to 110, y from 40 to 50.
    piece->sprite = Sprite::Create(texture, {0, 0, 10, 10}, {0, 0}, 10);  // pivot at the bottom-left corner
    runtime.Step(0.02);
    EXPECT_EQ(recording->DrawnBy("piece")[0].bounds, (PixelRect{100, 40, 10, 10}));
    piece->flipX = true;
    runtime.Step(0.02);
    EXPECT_EQ(recording->DrawnBy("piece")[0].bounds, (PixelRect{90, 40, 10, 10}));
    const auto& frame = render.lastFrame();
    // Command 0 is the camera's clear, so the sprite is command 1.
    const DrawCommand& command = frame.commands()[1];
    // The bottom-left corner of the picture (u = 0) is now on the right.
    EXPECT_FLOAT_EQ(frame.VerticesOf(command)[0].position.x, 100.0f);
    EXPECT_FLOAT_EQ(frame.VerticesOf(command)[0].uv.x, 0.0f);
    // Vertex 1 is the other end of the picture's bottom edge, now one unit left of the pivot.
    EXPECT_FLOAT_EQ(frame.VerticesOf(command)[1].position.x, 90.0f);
}

// A subdivided sprite covers the same pixels with a grid whose inner vertices sit where their own
// point of the picture belongs.
TEST_F(RenderSystemTest, ASubdividedSpriteDrawsAGridOverTheSameQuad) {
    auto* mat = AddSprite("mat", {2, 1, 0});
    mat->subdivisions = 4;
    runtime.Step(0.02);
    const auto drawn = recording->DrawnBy("mat");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].bounds, (PixelRect{115, 35, 10, 10}));
    // Four subdivisions give 4 × 4 cells of two triangles, 32 in all, on 5 × 5 = 25 vertices;
    // index 12 is row 2, column 2, the centre.
    EXPECT_EQ(drawn[0].triangles, 2 * 4 * 4);
    const auto& frame = render.lastFrame();
    const auto vertices = frame.VerticesOf(frame.commands()[1]);
    ASSERT_EQ(vertices.size(), 25u);
    EXPECT_FLOAT_EQ(vertices[12].position.x, 120.0f) << "the middle of the grid on the middle of the quad";
    EXPECT_FLOAT_EQ(vertices[12].uv.x, 0.5f);
    EXPECT_FLOAT_EQ(vertices[12].uv.y, 0.5f);
}

// Wherever its parent turns it, a billboard takes the camera's rotation before the frame is drawn,
// keeping its position and its (mirrored) scale.
TEST_F(RenderSystemTest, ABillboardFacesTheMainCameraWhateverItsParentTurnsItTo) {
    cameraObject->tag = "MainCamera";
    cameraObject->transform().SetLocalEulerAngles({60, 0, 0});
    Object& board = runtime.CreateObject("Board");
    board.transform().SetLocalEulerAngles({90, 0, 0});
    Object& piece = runtime.CreateObject("Piece", &board);
    piece.transform().SetLocalPosition({1, 2, 0});
    piece.transform().SetLocalScale({-2, 2, 2});
    piece.AddComponent<Billboard>();
    // World position taken before the step, to show that turning the piece does not move it.
    const glm::vec3 at = piece.transform().position();
    runtime.Step(0.02);
    const glm::quat facing = piece.transform().rotation();
    const glm::quat view = cameraObject->transform().rotation();
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(facing, view)), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(piece.transform().position() - at), 0.0f, 1e-5f);
    EXPECT_EQ(piece.transform().localScale(), glm::vec3(-2, 2, 2));
}

}  // namespace
}  // namespace engine
