/*
 * Checks what the UI system puts in its draw list: the order of items, their alpha, their corners
 * in window pixels, and how often text is rasterised. The tests build canvases through the
 * fixture, change a property and collect again, so each result reflects the hierarchy at that
 * moment. Expected positions flip the y axis, because rectangles are placed from the bottom-left
 * while drawn vertices count down from the top.
 */
#include "engine/ui/UiSystem.hpp"

#include "UiFixture.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Text.hpp"
#include "support/AllocationCounter.hpp"

namespace engine::test {
namespace {

class UiSystemTest : public UiFixture {
protected:
    // Collects afresh on each call, so changes made between two calls show up. A graphic that
    // yields no item is simply absent from the names.
    std::vector<std::string> DrawOrder() {
        std::vector<std::string> names;
        for (const auto& item : Collect().items()) names.push_back(item.graphic->gameObject().name);
        return names;
    }
};

TEST_F(UiSystemTest, DrawsCanvasesBySortingOrderThenParentsBeforeChildrenInSiblingOrder) {
    // Created first but given the higher order, so creation order alone would put Tile in the
    // wrong place.
    Object& popup = MakeCanvas("Popup", 10);
    Make<Image>(popup, "Tile", {0, 0, 10, 10});
    Object& screen = MakeCanvas("Screen", 0);
    Image* panel = Make<Image>(screen, "Panel", {0, 0, 500, 500});
    Make<Image>(panel->gameObject(), "Glow", {0, 0, 10, 10});
    Make<Text>(panel->gameObject(), "Name", {0, 0, 100, 20})->SetText("Ari");
    Make<Image>(screen, "Timer", {0, 0, 10, 10});
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"Panel", "Glow", "Name", "Timer", "Tile"}));

    // Moving a sibling last draws it on top; hidden objects draw nothing.
    panel->gameObject().transform().SetAsLastSibling();
    panel->gameObject().FindChild("Glow")->SetActive(false);
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"Timer", "Panel", "Name", "Tile"}));
    popup.GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"Tile", "Timer", "Panel", "Name"}));
}

TEST_F(UiSystemTest, GroupAlphaMultipliesDownTheHierarchyUnlessAGroupIgnoresItsParents) {
    Object& canvas = MakeCanvas();
    Object& screen = MakeRect(canvas, "Screen", {0, 0, 100, 100});
    screen.AddComponent<CanvasGroup>()->alpha = 0.5f;
    Object& bar = MakeRect(screen, "Bar", {0, 0, 100, 100});
    bar.AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* fill = bar.AddComponent<Image>();
    fill->color.a = 0.8f;
    Image* badge = Make<Image>(screen, "Badge", {0, 0, 10, 10});

    // Compares by graphic, and reads the first vertex as the colour of the whole item.
    const auto alphaOf = [&](const Image* image) {
        for (const auto& item : Collect().items()) {
            if (item.graphic == image) return drawn.VerticesOf(item)[0].color.a;
        }
        // No drawn alpha is negative, so a graphic missing from the list fails the comparison.
        return -1.0f;
    };
    // A group also fades graphics on its own object: 0.8 × 0.5 from Bar × 0.5 from Screen = 0.2.
    EXPECT_FLOAT_EQ(alphaOf(fill), 0.8f * 0.5f * 0.5f);
    EXPECT_FLOAT_EQ(alphaOf(badge), 0.5f);
    // Drops Screen's factor but keeps Bar's own, giving 0.4.
    bar.GetComponent<CanvasGroup>()->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(alphaOf(fill), 0.8f * 0.5f);
    EXPECT_FLOAT_EQ(fill->GetColor().a, 0.8f);  // the colour itself keeps its alpha
}

TEST_F(UiSystemTest, ScaledAndTurnedRectanglesAreDrawnWhereTheirTransformPutsThem) {
    Object& canvas = MakeCanvas();
    runtime.services().Get<ScreenSize>().Set(1920, 1080);  // canvas scale 1.5
    Image* digit = Make<Image>(canvas, "Num3", {100, 100, 40, 40});
    digit->rectTransform()->SetLocalScale({2, 0.5f, 1});
    // Vertex 0 is the bottom-left corner and vertex 2 the top-right one.
    const auto v = drawn.VerticesOf(Collect().items()[0]);
    // The pivot (bottom-left) stays at (150, 150) pixels; the box is 120 × 30 pixels above it.
    EXPECT_EQ(v[0].position, glm::vec2(150, 1080 - 150));
    // Width is 40 × 2 × 1.5 = 120 and height 40 × 0.5 × 1.5 = 30.
    EXPECT_EQ(v[2].position, glm::vec2(150 + 120, 1080 - 180));

    // Flattened to nothing (a countdown folded shut) it takes no pointer.
    digit->rectTransform()->SetLocalScale({1, 0, 1});
    // The point lies on the line the box has collapsed to: x runs from 150 to 210 at y = 150.
    Tap({160, 150});
    EXPECT_FALSE(events().IsPointerOverGameObject(0));
}

TEST_F(UiSystemTest, TextIsOneQuadPerBlockRasterisedOnlyWhenItChanges) {
    Object& canvas = MakeCanvas();
    Text* title = Make<Text>(canvas, "Title", {100, 100, 400, 100});
    title->fontSize = 20;
    title->alignment = TextAnchor::MiddleCenter;
    title->SetText("Ready");
    // Three frames and two collections must still add up to a single raster.
    Step(3);
    Collect();
    Collect();
    ASSERT_EQ(text->renders.size(), 1u);
    EXPECT_EQ(text->renders[0].text, "Ready");
    EXPECT_FLOAT_EQ(text->renders[0].settings.pixelSize, 20);
    EXPECT_FLOAT_EQ(text->renders[0].settings.wrapWidth, 400);

    // Refers into the shared list, so it is read before the next collection refills that list.
    const auto& item = drawn.items()[0];
    EXPECT_EQ(item.kind, UiDrawKind::Text);
    EXPECT_EQ(item.picture, "Ready");
    // Five code points of 10 pixels, one 20-pixel line, centred in the box.
    const auto v = drawn.VerticesOf(item);
    // The box's centre is (300, 150); a 50 × 20 block around it spans x 275 to 325 and y 140 to
    // 160.
    EXPECT_EQ(v[0].position, glm::vec2(275, 720 - 140));
    EXPECT_EQ(v[2].position, glm::vec2(325, 720 - 160));

    title->color = {1, 0, 0, 1};  // a colour change needs no new raster
    Collect();
    EXPECT_EQ(text->renders.size(), 1u);
    runtime.services().Get<ScreenSize>().Set(1920, 1080);  // sharper glyphs at the new scale
    Collect();
    ASSERT_EQ(text->renders.size(), 2u);
    // Font size 20 at canvas scale 1.5.
    EXPECT_FLOAT_EQ(text->renders[1].settings.pixelSize, 30);
    title->SetText("");
    EXPECT_TRUE(Collect().items().empty());
}

TEST_F(UiSystemTest, ASteadyFrameCollectsAndProcessesPointersWithoutAllocating) {
    if (!support::AllocationCounter::Available()) GTEST_SKIP() << "allocation counting is off under sanitizers";
    Object& canvas = MakeCanvas();
    auto atlas = Texture::Create("atlas", Bitmap(64, 64));
    for (int i = 0; i < 20; ++i) {
        auto* image = Make<Image>(canvas, "Icon" + std::to_string(i), {10.0f * i, 0, 10, 10});
        // The long sprite name, like the label's text below, exceeds the usual short-string
        // storage, so copying it into a std::string would allocate.
        image->sprite = Sprite::Create(atlas, {0, 0, 32, 32}, {0.5f, 0.5f}, 100, "a sprite with a long name");
        image->type = i % 2 ? ImageType::Filled : ImageType::Simple;
        image->fillAmount = 0.6f;
    }
    Make<Text>(canvas, "Label", {0, 100, 300, 40})->SetText("a text that is longer than a short string");
    // Warm-up: buffers and cached text get their first allocations here, before counting starts.
    Collect();
    Step();
    Collect();
    support::AllocationCounter counter;
    Collect();
    EXPECT_EQ(counter.Count(), 0u);

    // Nor does a frame of the event system with a finger resting on an image.
    input.TouchBegin(0, {15, 5});
    // The finger is on Icon1, which covers x 10 to 20. These frames take the press itself, so the
    // count below covers only a resting finger.
    Step(3);
    support::AllocationCounter frame;
    events().Process();
    EXPECT_EQ(frame.Count(), 0u);
}

}  // namespace
}  // namespace engine::test
