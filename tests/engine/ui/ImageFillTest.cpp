/*
 * Checks the shapes that ImageFill cuts from a unit rectangle for partly filled images, with y
 * growing upwards. Each shape is a fan of points, and the helpers reduce it to an area and a
 * bounding box. The tests compare these instead of single points, so the order and number of
 * points may change as long as the covered region stays the same. Bands, radial sweeps and amounts
 * outside 0..1 are covered.
 */
#include "engine/ui/ImageFill.hpp"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Splits the fan into triangles that share point 0 and adds up half the cross product of each. The
// absolute value makes winding irrelevant, and fewer than three points give 0. The four corners of
// the unit square give 0.5 + 0.5 = 1.
float Area(const FillFan& fan) {
    float area = 0;
    for (int i = 1; i + 1 < fan.count; ++i) {
        const glm::vec2 a = fan.points[static_cast<std::size_t>(i)] - fan.points[0];
        const glm::vec2 b = fan.points[static_cast<std::size_t>(i + 1)] - fan.points[0];
        area += std::abs(a.x * b.y - a.y * b.x) / 2;
    }
    return area;
}

struct Bounds {
    // Starts inside out so that the first point replaces both corners; an empty fan leaves it that
    // way.
    glm::vec2 low{1e9f}, high{-1e9f};
};
Bounds BoundsOf(const FillFan& fan) {
    Bounds b;
    for (int i = 0; i < fan.count; ++i) {
        b.low = glm::min(b.low, fan.points[static_cast<std::size_t>(i)]);
        b.high = glm::max(b.high, fan.points[static_cast<std::size_t>(i)]);
    }
    return b;
}

TEST(ImageFillTest, BandsCoverTheAmountFromTheirOrigin) {
    struct Case {
        FillMethod method;
        int origin;
        glm::vec2 low, high;
    };
    // An amount of 0.3 measured from the right or top starts at 1 - 0.3 = 0.7.
    const Case cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, {0, 0}, {0.3f, 1}},
        {FillMethod::Horizontal, FillOrigin::Right, {0.7f, 0}, {1, 1}},
        {FillMethod::Vertical, FillOrigin::Bottom, {0, 0}, {1, 0.3f}},
        {FillMethod::Vertical, FillOrigin::Top, {0, 0.7f}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.method)) + "/" + std::to_string(c.origin));
        const FillFan fan = ImageFill::Shape(c.method, c.origin, true, 0.3f);
        // A band is a plain quad. Stopping here on failure keeps the bounds from being judged on a
        // broken shape.
        ASSERT_EQ(fan.triangleCount(), 2);
        const Bounds b = BoundsOf(fan);
        EXPECT_NEAR(b.low.x, c.low.x, 1e-6f);
        EXPECT_NEAR(b.low.y, c.low.y, 1e-6f);
        EXPECT_NEAR(b.high.x, c.high.x, 1e-6f);
        EXPECT_NEAR(b.high.y, c.high.y, 1e-6f);
    }
}

TEST(ImageFillTest, RadialQuarterCoversExactlyTheQuadrantItSweeps) {
    struct Case {
        int origin;
        bool clockwise;
        glm::vec2 low, high;  // the quadrant
    };
    // Clockwise from the bottom goes left first; counter-clockwise goes right.
    const Case cases[] = {
        {FillOrigin::Radial360Bottom, true, {0, 0}, {0.5f, 0.5f}},
        {FillOrigin::Radial360Bottom, false, {0.5f, 0}, {1, 0.5f}},
        {FillOrigin::Radial360Right, true, {0.5f, 0}, {1, 0.5f}},
        {FillOrigin::Radial360Top, true, {0.5f, 0.5f}, {1, 1}},
        {FillOrigin::Radial360Left, true, {0, 0.5f}, {0.5f, 1}},
        {FillOrigin::Radial360Left, false, {0, 0}, {0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.origin) + (c.clockwise ? " clockwise" : " counter-clockwise"));
        const FillFan fan = ImageFill::Shape(FillMethod::Radial360, c.origin, c.clockwise, 0.25f);
        // The expected box has area 0.5 × 0.5 = 0.25 as well, so matching both area and bounds
        // means the fan fills the quadrant without gaps.
        EXPECT_NEAR(Area(fan), 0.25f, 1e-6f);
        const Bounds b = BoundsOf(fan);
        EXPECT_NEAR(b.low.x, c.low.x, 1e-6f);
        EXPECT_NEAR(b.low.y, c.low.y, 1e-6f);
        EXPECT_NEAR(b.high.x, c.high.x, 1e-6f);
        EXPECT_NEAR(b.high.y, c.high.y, 1e-6f);
    }
}

TEST(ImageFillTest, RadialAreaGrowsWithTheAmountAndEmptyFillsDrawNothing) {
    // At every eighth the sweep reaches a corner or an edge's middle, where the covered share of
    // the rectangle equals the amount; in between it grows steadily.
    float previous = 0;
    for (int eighth = 1; eighth <= 8; ++eighth) {
        SCOPED_TRACE(eighth);
        const float amount = eighth / 8.0f;
        const FillFan fan = ImageFill::Shape(FillMethod::Radial360, FillOrigin::Radial360Top, false, amount);
        EXPECT_NEAR(Area(fan), amount, 1e-5f);
        // Halfway between eighths the area need not equal the amount. A turn of 1/16 is 22.5
        // degrees and covers 0.5 × 0.5 × tan(22.5°) / 2, about 0.052 instead of 0.0625, so the
        // check is for lying between its neighbours.
        const float between =
            Area(ImageFill::Shape(FillMethod::Radial360, FillOrigin::Radial360Top, false, amount - 0.0625f));
        EXPECT_GT(between, previous);
        EXPECT_LT(between, amount);
        previous = amount;
    }
    EXPECT_EQ(ImageFill::Shape(FillMethod::Radial360, 0, true, 0).count, 0);
    EXPECT_EQ(ImageFill::Shape(FillMethod::Horizontal, 0, true, -1).count, 0);
    // NaN fails every ordered comparison, so a simple test for amount <= 0 would let it through.
    EXPECT_EQ(ImageFill::Shape(FillMethod::Horizontal, 0, true, NAN).count, 0);
    EXPECT_NEAR(Area(ImageFill::Shape(FillMethod::Vertical, 0, true, 7)), 1.0f, 1e-6f);  // clamped
}

}  // namespace
}  // namespace engine
