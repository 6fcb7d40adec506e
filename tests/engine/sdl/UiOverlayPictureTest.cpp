// The UI drawn into the frame by the software backend, against committed reference pictures: a
// radial fill (a flat one and a textured one), and a UI text line in each script rasterised
// through the fonts.
#include <gtest/gtest.h>

#include <cmath>

#include "PictureCheck.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/sdl/SdlRenderBackend.hpp"
#include "engine/sdl/SdlTextRasterizer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/FontTextRenderer.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace engine {
namespace {

using test::ExpectMatchesReference;

// A canvas at one unit a pixel over a dark camera clear, drawn offscreen.
class UiOverlayPictureTest : public ::testing::Test {
protected:
    void Open(int width, int height) {
        std::string error;
        offscreen = SdlRenderBackend::CreateOffscreen(width, height, error);
        ASSERT_TRUE(offscreen) << error;
        auto& render = runtime.services().Get<RenderSystem>();
        render.SetScreenSize(width, height);
        render.AddBackend(offscreen);
        runtime.CreateObject("Camera").AddComponent<Camera>()->backgroundColor = {0.12f, 0.10f, 0.18f, 1};
        canvas = &runtime.CreateObject("Canvas", nullptr, TransformKind::Rect);
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>()->uiScaleMode = ScaleMode::ConstantPixelSize;
    }

    // A rectangle at (x, y) from the canvas's bottom-left corner.
    template <class G>
    G* Add(const std::string& name, Rect r) {
        Object& object = runtime.CreateObject(name, canvas, TransformKind::Rect);
        RectTransform& rect = *object.rectTransform();
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta({r.width, r.height});
        rect.SetAnchoredPosition({r.x, r.y});
        return object.AddComponent<G>();
    }

    Bitmap Draw() {
        runtime.Step(0.02);
        return offscreen->ReadPixels();
    }

    Runtime runtime;
    std::shared_ptr<SdlRenderBackend> offscreen;
    Object* canvas = nullptr;
};

// Rings of colour around the centre, so a wrong texture mapping shows as bent rings.
TexturePtr Rings(int size) {
    Bitmap pixels(size, size);
    const float r = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r) / r;
            const bool even = static_cast<int>(d * 6) % 2 == 0;
            pixels.SetPixel(x, y, even ? Bitmap::Rgba{60, 180, 220, 255} : Bitmap::Rgba{240, 240, 200, 255});
        }
    }
    return Texture::Create("rings", std::move(pixels));
}

TEST_F(UiOverlayPictureTest, RadialFillsSweepFromTheirOriginThroughTheirAmount) {
    Open(240, 120);
    // Five eighths clockwise from the top: the right half, then the bottom-left eighth.
    auto* timer = Add<Image>("Timer", {10, 10, 100, 100});
    timer->color = {0.95f, 0.55f, 0.15f, 1};
    timer->type = ImageType::Filled;
    timer->fillMethod = FillMethod::Radial360;
    timer->fillOrigin = FillOrigin::Radial360Top;
    timer->fillAmount = 0.625f;
    // Three tenths anticlockwise from the bottom, over a textured sprite.
    auto* badge = Add<Image>("Badge", {130, 10, 100, 100});
    badge->sprite = Sprite::Create(Rings(64));
    badge->type = ImageType::Filled;
    badge->fillOrigin = FillOrigin::Radial360Bottom;
    badge->fillClockwise = false;
    badge->fillAmount = 0.3f;
    const Bitmap picture = Draw();
    ExpectMatchesReference(picture, "ui_radial_fill");

    // Frame pixels (top-left origin); the timer's centre is at (60, 60).
    const Bitmap::Rgba background = picture.GetPixel(2, 2);
    EXPECT_NE(picture.GetPixel(90, 60), background) << "right of the centre: filled";
    EXPECT_NE(picture.GetPixel(55, 95), background) << "just left of the bottom: filled";
    EXPECT_EQ(picture.GetPixel(25, 70), background) << "just below the left: past the amount";
    EXPECT_EQ(picture.GetPixel(30, 30), background) << "top-left quarter: empty";
    // The badge's centre is (180, 60); anticlockwise from the bottom goes right first.
    EXPECT_NE(picture.GetPixel(200, 100), background);
    EXPECT_EQ(picture.GetPixel(160, 100), background);
}

TEST_F(UiOverlayPictureTest, UiTextsShowTheirGlyphsInEachScript) {
    std::string error;
    auto rasterizer = std::shared_ptr<SdlTextRasterizer>(SdlTextRasterizer::Create(error));
    ASSERT_TRUE(rasterizer) << error;
    auto fonts = std::make_shared<FontTextRenderer>(rasterizer);
    runtime.services().Install<ITextRenderer>(fonts);
    struct Case {
        const char* name;
        const char* text;
        const char* language;
    };
    const Case cases[] = {
        {"ui_text_hangul", "말을 고르세요: 도, 개, 걸, 윷, 모", "ko"},
        {"ui_text_kana_kanji", "駒を選んでください：ゆんのり", "ja"},
        {"ui_text_latin", "Choose a piece to move", "en"},
        // "اختر قطعة" in the display form the localization gives: presentation forms, visual order.
        {"ui_text_arabic", "\uFE94\uFECC\uFEC4\uFED7 \uFEAE\uFE98\uFEA7\uFE8D", "ar"},
    };
    Open(400, 48);
    auto* label = Add<Text>("Label", {8, 4, 384, 40});
    label->fontSize = 24;
    label->color = {1.0f, 0.84f, 0.35f, 1};
    label->alignment = TextAnchor::MiddleCenter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fonts->language = c.language;
        label->SetText(std::string(c.text) + " ");  // a fresh text, so the block is rasterised again
        TextStyle style = fonts->StyleOf(label->SettingsAt(1));
        EXPECT_TRUE(rasterizer->MissingGlyphs(c.text, style).empty());
        const Bitmap picture = Draw();
        ExpectMatchesReference(picture, c.name);
        int inked = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) inked += picture.GetPixel(x, y)[0] > 200 ? 1 : 0;
        }
        EXPECT_GT(inked, 200) << "glyphs in the label's colour";
    }
}

}  // namespace
}  // namespace engine
