#include "engine/render/Letterbox.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(LetterboxTest, FitsTheReferenceAspectWithBarsWhereTheWindowIsLonger) {
    struct Case {
        const char* name;
        glm::ivec2 drawable;
        PixelRect area;
    };
    const Case cases[] = {{"exact", {1280, 720}, {0, 0, 1280, 720}},
                          {"wide: bars left and right", {1600, 720}, {160, 0, 1280, 720}},
                          {"tall: bars above and below", {1280, 1024}, {0, 152, 1280, 720}},
                          {"tiny", {16, 9}, {0, 0, 16, 9}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Letterbox(c.drawable, c.drawable, 16.0f / 9.0f).area(), c.area);
    }
}

TEST(LetterboxTest, MapsWindowPointsToScreenPixelsFromTheBottomLeftOnDenseDisplays) {
    // A window of 800 × 600 coordinates drawn with 1600 × 1200 pixels: the area is 1600 × 900 at y 150.
    const Letterbox box({800, 600}, {1600, 1200}, 16.0f / 9.0f);
    EXPECT_EQ(box.area(), (PixelRect{0, 150, 1600, 900}));
    EXPECT_EQ(box.WindowToScreen({0, 525}), glm::vec2(0, 0));        // bottom-left corner of the area
    EXPECT_EQ(box.WindowToScreen({400, 300}), glm::vec2(800, 450));  // the centre
    EXPECT_TRUE(box.Contains({400, 100}));
    EXPECT_FALSE(box.Contains({400, 50}));  // on the bar above
}

}  // namespace
}  // namespace engine
