/*
 * Checks the geometry that Image and RawImage hand to the renderer: positions, texture
 * coordinates, colours and triangle counts. Each test places a picture on a shared canvas, sets
 * its properties, collects the draw items and reads their vertices back through the fixture.
 * Rectangles are placed from the bottom left while drawn positions count from the top, so with a
 * height of 720 a y of 200 comes out as 520. Texture coordinates are flipped in the same way.
 */
#include "engine/ui/Image.hpp"

#include "UiFixture.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/RawImage.hpp"

namespace engine::test {
namespace {

class ImageTest : public UiFixture {
protected:
    ImageTest() : canvas(MakeCanvas()) {}

    // Window-pixel bounds of one drawn item.
    Rect BoundsOf(const UiDrawItem& item) {
        // Inverted start values let the first vertex set both corners.
        glm::vec2 low{1e9f}, high{-1e9f};
        for (const auto& v : drawn.VerticesOf(item)) {
            low = glm::min(low, v.position);
            high = glm::max(high, v.position);
        }
        return {low.x, low.y, high.x - low.x, high.y - low.y};
    }
    // Sums the triangles named by the item's index triples, which count from the item's own first
    // vertex. Together with BoundsOf this tells a filled rectangle from a shape that merely
    // reaches its edges.
    float AreaOf(const UiDrawItem& item) {
        const auto v = drawn.VerticesOf(item);
        const auto idx = drawn.IndicesOf(item);
        float area = 0;
        for (std::size_t i = 0; i < idx.size(); i += 3) {
            const glm::vec2 a =
                v[static_cast<std::size_t>(idx[i + 1])].position - v[static_cast<std::size_t>(idx[i])].position;
            const glm::vec2 b =
                v[static_cast<std::size_t>(idx[i + 2])].position - v[static_cast<std::size_t>(idx[i])].position;
            area += std::abs(a.x * b.y - a.y * b.x) / 2;
        }
        return area;
    }

    // Refers to an object made through the fixture's runtime, so it must not be destroyed during a
    // test.
    Object& canvas;
    // The size matters to the expected texture coordinates: pixel 128 across is 128 / 256 = 0.5,
    // and pixel 64 up is 64 / 128 = 0.5.
    TexturePtr atlas = Texture::Create("atlas", Bitmap(256, 128));
};

TEST_F(ImageTest, SimpleImageDrawsItsSpriteAreaInWindowPixels) {
    auto* image = Make<Image>(canvas, "Icon", {100, 200, 64, 32});
    image->sprite = Sprite::Create(atlas, {128, 0, 128, 64}, {0.5f, 0.5f}, 100, "icon");
    image->color = {1, 0.5f, 0.25f, 0.8f};

    const auto items = Collect().items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, UiDrawKind::Image);
    EXPECT_EQ(items[0].texture, atlas);
    EXPECT_EQ(items[0].picture, "icon");
    const auto v = drawn.VerticesOf(items[0]);
    ASSERT_EQ(v.size(), 4u);
    // Bottom-left corner first: (100, 200) from the bottom is y = 520 from the top.
    EXPECT_EQ(v[0].position, glm::vec2(100, 520));
    // Opposite corner: 100 + 64 across, and 520 - 32 because going up lowers y.
    EXPECT_EQ(v[2].position, glm::vec2(164, 488));
    // The sprite is the right half of the atlas's lower half (texture rows count from the top).
    EXPECT_EQ(v[0].uv, glm::vec2(0.5f, 1.0f));
    EXPECT_EQ(v[2].uv, glm::vec2(1.0f, 0.5f));
    EXPECT_EQ(v[0].color, image->color);
    // Two triangles share the four vertices.
    EXPECT_EQ(drawn.IndicesOf(items[0]).size(), 6u);
}

TEST_F(ImageTest, RadialQuarterFillCoversOneQuadrantOnScreen) {
    auto* timer = Make<Image>(canvas, "Timer", {0, 0, 200, 100});
    timer->type = ImageType::Filled;
    timer->fillMethod = FillMethod::Radial360;
    timer->fillOrigin = FillOrigin::Radial360Top;
    timer->fillClockwise = true;
    timer->fillAmount = 0.25f;
    const auto& item = Collect().items()[0];
    // Clockwise from the top: the top-right quadrant, (100..200) × (0..50) from the window's top.
    const Rect b = BoundsOf(item);
    EXPECT_NEAR(b.x, 100, 1e-3f);
    // The image is 100 high and stands on the window's bottom edge, so its top is at 720 - 100 =
    // 620.
    EXPECT_NEAR(b.y, 620, 1e-3f);
    EXPECT_NEAR(b.width, 100, 1e-3f);
    EXPECT_NEAR(b.height, 50, 1e-3f);
    EXPECT_NEAR(AreaOf(item), 100 * 50, 1e-2f);

    timer->fillMethod = FillMethod::Horizontal;
    timer->fillOrigin = FillOrigin::Left;
    timer->fillAmount = 0.5f;
    const Rect band = BoundsOf(Collect().items()[0]);
    // Half of the 200 width from the left, at full height.
    EXPECT_EQ(band, (Rect{0, 620, 100, 100}));

    timer->fillAmount = 0;
    // An empty fill leaves no draw item at all, not one without triangles.
    EXPECT_TRUE(Collect().items().empty());
}

TEST_F(ImageTest, NativeSizeAndPreserveAspectFollowTheSprite) {
    Canvas* root = canvas.GetComponent<Canvas>();
    auto* image = Make<Image>(canvas, "Badge", {0, 0, 10, 10});
    image->rectTransform()->SetAnchors({0, 0}, {1, 0});  // stretched: native size pins it
    image->sprite = Sprite::Create(atlas, {0, 0, 128, 64}, {0.5f, 0.5f}, 100);
    image->SetNativeSize();
    // With the anchors still apart, a size delta of 128 would be added to the canvas width of
    // 1280. Joining them makes the delta the size itself.
    EXPECT_EQ(image->rectTransform()->anchorMax(), image->rectTransform()->anchorMin());
    EXPECT_EQ(image->rectTransform()->size(), glm::vec2(128, 64));
    image->sprite = Sprite::Create(atlas, {0, 0, 128, 64}, {0.5f, 0.5f}, 200);
    image->SetNativeSize();
    // Native size is pixels × reference pixels per unit / sprite pixels per unit: 128 × 100 / 200
    // = 64.
    EXPECT_EQ(image->rectTransform()->size(), glm::vec2(64, 32));
    EXPECT_EQ(root->referencePixelsPerUnit(), 100.0f);

    // A 2:1 sprite in a 100×100 box keeps its shape, centred by the pivot.
    image->rectTransform()->SetPivot({0.5f, 0.5f});
    image->rectTransform()->SetSizeDelta({100, 100});
    image->preserveAspect = true;
    const Rect fitted = BoundsOf(Collect().items()[0]);
    EXPECT_FLOAT_EQ(fitted.width, 100);
    // The width is the tighter side: 100 wide at 2:1 leaves a height of 50.
    EXPECT_FLOAT_EQ(fitted.height, 50);
}

TEST_F(ImageTest, RawImageShowsThePartOfTheTextureItsUvRectPicks) {
    auto* fade = Make<RawImage>(canvas, "Fade", {0, 0, 1280, 720});
    fade->texture = atlas;
    // Given in fractions of the texture, with y from the bottom, unlike the pixel rectangle of a
    // sprite.
    fade->uvRect = {0.5f, 0, 0.5f, 0.5f};  // the lower-right quarter
    fade->color = {0, 0, 0, 0.5f};
    const auto& item = Collect().items()[0];
    EXPECT_EQ(item.kind, UiDrawKind::RawImage);
    const auto v = drawn.VerticesOf(item);
    // The bottom edge at 0 becomes 1 - 0 = 1 and the top edge at 0.5 becomes 1 - 0.5 = 0.5.
    EXPECT_EQ(v[0].uv, glm::vec2(0.5f, 1.0f));
    EXPECT_EQ(v[2].uv, glm::vec2(1.0f, 0.5f));
    EXPECT_EQ(v[0].color.a, 0.5f);
}

}  // namespace
}  // namespace engine::test
