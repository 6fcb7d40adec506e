#include "engine/ui/UiOverlay.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RecordingRenderBackend.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TextRasterizer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/FontTextRenderer.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace engine {
namespace {

using ::testing::ElementsAre;

// A stand-in for the board's tap handling: picks the world only where the UI did not take the pointer.
class WorldPicker : public Component {
public:
    void Update() override {
        if (!Input::GetMouseButtonDown(0)) return;
        if (EventSystem::current()->IsPointerOverGameObject()) {
            ++hidden;
        } else {
            ++picks;
        }
    }
    int picks = 0;
    int hidden = 0;
};

bool Inside(const PixelRect& r, glm::vec2 windowPoint) {
    return windowPoint.x >= static_cast<float>(r.x) && windowPoint.x < static_cast<float>(r.x + r.width) &&
           windowPoint.y >= static_cast<float>(r.y) && windowPoint.y < static_cast<float>(r.y + r.height);
}

// A 1280×720 frame: an orthographic camera at 100 pixels a unit over a 100-pixel piece in the
// middle of the screen, and a canvas with a button over the piece's left half.
class UiOverlayTest : public test::UiFixture {
protected:
    UiOverlayTest() {
        render = &runtime.services().Get<RenderSystem>();
        render->SetScreenSize(1280, 720);
        render->AddBackend(recording);
        Object& eye = runtime.CreateObject("Main Camera");
        eye.transform().SetLocalPosition({0, 0, -10});
        auto* camera = eye.AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 3.6f;
        Object& piece = runtime.CreateObject("Piece");
        picker = piece.AddComponent<WorldPicker>();
        auto* look = piece.AddComponent<SpriteRenderer>();
        look->sprite = Sprite::Create(Texture::Create("piece", Bitmap(100, 100)), {0, 0, 100, 100}, {0.5f, 0.5f}, 100);

        Object& canvas = MakeCanvas();
        button = Make<Image>(canvas, "Button", {540, 300, 100, 120})->gameObject().AddComponent<Button>();
        button->onClick.Add([this] { ++clicks; });
        Make<Text>(button->gameObject(), "Label", {0, 0, 100, 120})->SetText("OK");
    }

    RenderSystem* render = nullptr;
    std::shared_ptr<RecordingRenderBackend> recording = std::make_shared<RecordingRenderBackend>();
    WorldPicker* picker = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(UiOverlayTest, DrawsTheUiAfterTheWorldCamerasAndTextsOnlyWithAPicture) {
    Step();
    // The recording text renderer gives the label no picture: nothing of it is drawn.
    EXPECT_THAT(recording->Sources(), ElementsAre("Main Camera", "Piece", "Button"));
    EXPECT_EQ(recording->DrawnBy("Piece").at(0).bounds, (PixelRect{590, 310, 100, 100}));
    EXPECT_EQ(recording->DrawnBy("Button").at(0).bounds, (PixelRect{540, 300, 100, 120}));

    // With a text renderer over a rasterizer the label is a picture of its own, over its button.
    runtime.services().Install<ITextRenderer>(
        std::make_shared<FontTextRenderer>(std::make_shared<PlaceholderTextRasterizer>()));
    Step();
    EXPECT_THAT(recording->Sources(), ElementsAre("Main Camera", "Piece", "Button", "Label"));
    const DrawRecord label = recording->DrawnBy("Label").at(0);
    EXPECT_EQ(label.picture, "OK");
    EXPECT_EQ(label.texture, "OK");
}

TEST_F(UiOverlayTest, TheUiFollowsTheRenderersScreenSizeAndAReplacedRenderer) {
    render->SetScreenSize(640, 360);
    Step();
    EXPECT_EQ(ScreenSize::Current(), glm::vec2(640, 360));
    // The canvas scales to half the reference resolution, and so does the button.
    EXPECT_EQ(recording->DrawnBy("Button").at(0).bounds, (PixelRect{270, 150, 50, 60}));

    // A host installing its own renderer after the first canvas still gets the UI in its frames.
    auto& replaced = runtime.services().Install<RenderSystem>(std::make_unique<RenderSystem>(&runtime));
    auto fresh = std::make_shared<RecordingRenderBackend>();
    replaced.AddBackend(fresh);
    replaced.SetScreenSize(1920, 1080);
    Step();
    EXPECT_EQ(ScreenSize::Current(), glm::vec2(1920, 1080));
    EXPECT_THAT(fresh->Sources(), ElementsAre("Main Camera", "Piece", "Button"));
    EXPECT_EQ(fresh->DrawnBy("Button").at(0).bounds, (PixelRect{810, 450, 150, 180}));
}

TEST_F(UiOverlayTest, ATapWhereTheUiIsDrawnOverTheWorldGoesToTheUiAndHidesTheWorldPick) {
    Step();
    const PixelRect piece = recording->DrawnBy("Piece").at(0).bounds;
    const PixelRect panel = recording->DrawnBy("Button").at(0).bounds;
    // Screen points (bottom-left origin) and the same points in the frame (top-left origin).
    const glm::vec2 overBoth{615, 360}, pieceOnly{665, 360};
    ASSERT_TRUE(Inside(piece, {615, 360}) && Inside(panel, {615, 360}));
    ASSERT_TRUE(Inside(piece, {665, 360}) && !Inside(panel, {665, 360}));

    Tap(overBoth);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(picker->hidden, 1);
    EXPECT_EQ(picker->picks, 0);

    Tap(pieceOnly);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(picker->picks, 1);
}

}  // namespace
}  // namespace engine
