/*
 * Checks that a canvas sizes its root rectangle to the screen divided by the scale, and that
 * anchored children follow when the screen changes. The same objects are kept while the screen
 * size is replaced and a frame stepped, so the checks also cover moving from one size to the next.
 * Results are compared in window pixels, which count down from the top.
 */
#include "engine/ui/Canvas.hpp"

#include "UiFixture.hpp"

namespace engine::test {
namespace {

class CanvasTest : public UiFixture {};

TEST_F(CanvasTest, RootRectangleIsTheScreenInCanvasUnitsAndChildrenFollowAResize) {
    Object& canvas = MakeCanvas();
    // A panel stretched over the whole canvas with a 20-unit margin, and a 100×50 badge pinned to
    // the top-right corner.
    Object& panel = runtime.CreateObject("Panel", &canvas, TransformKind::Rect);
    panel.rectTransform()->SetAnchors({0, 0}, {1, 1});
    // With the anchors at opposite corners the size is the canvas size plus this delta, so -40
    // leaves 20 units on either side.
    panel.rectTransform()->SetSizeDelta({-40, -40});
    Object& badge = runtime.CreateObject("Badge", &canvas, TransformKind::Rect);
    badge.rectTransform()->SetAnchors({1, 1}, {1, 1});
    // The pivot sits on the anchor, so the badge grows left and down from the corner and keeps
    // touching it at any scale.
    badge.rectTransform()->SetPivot({1, 1});
    badge.rectTransform()->SetSizeDelta({100, 50});

    struct Case {
        int width, height;
        float scale;
    };
    const Case cases[] = {{1280, 720, 1.0f}, {1920, 1080, 1.5f}, {1024, 768, 0.92376f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        runtime.services().Get<ScreenSize>().Set(c.width, c.height);
        // The rectangles are read after a frame has run with the new size.
        Step();
        const auto* root = canvas.GetComponent<Canvas>();
        EXPECT_NEAR(root->scaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(canvas.rectTransform()->size().x * c.scale, c.width, 0.01f);
        EXPECT_NEAR(canvas.rectTransform()->size().y * c.scale, c.height, 0.01f);

        // Screen rectangles are window pixels from the top-left corner.
        const Rect panelOnScreen = *UiSystem::ScreenRectOf(*panel.rectTransform());
        EXPECT_NEAR(panelOnScreen.x, 20 * c.scale, 0.01f);
        EXPECT_NEAR(panelOnScreen.y, 20 * c.scale, 0.01f);
        EXPECT_NEAR(panelOnScreen.width, c.width - 40 * c.scale, 0.01f);
        EXPECT_NEAR(panelOnScreen.height, c.height - 40 * c.scale, 0.01f);
        const Rect badgeOnScreen = *UiSystem::ScreenRectOf(*badge.rectTransform());
        // At 1920x1080 the scale is 1.5, so the badge is 150 pixels wide and starts at 1770.
        EXPECT_NEAR(badgeOnScreen.x, c.width - 100 * c.scale, 0.01f);
        EXPECT_NEAR(badgeOnScreen.y, 0, 0.01f);
        EXPECT_NEAR(badgeOnScreen.width, 100 * c.scale, 0.01f);
    }
}

TEST_F(CanvasTest, ObjectsOutsideACanvasHaveNoScreenRectangle) {
    Object& loose = runtime.CreateObject("Loose", nullptr, TransformKind::Rect);
    // Without a canvas there is no scale or screen to map to, so the result is empty rather than a
    // zero rectangle.
    EXPECT_FALSE(UiSystem::ScreenRectOf(*loose.rectTransform()).has_value());
}

}  // namespace
}  // namespace engine::test
