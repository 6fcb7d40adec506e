/*
 * Checks which pixel areas FrameDamage reports as changed between one frame and the next. Each
 * test builds a RenderFrame of flat squares, passes it to Update to set the state to compare with,
 * then rebuilds the same frame object with a difference and calls Update again. FrameDamage
 * therefore has to keep its own record of the previous frame, since the frame it was given is
 * overwritten. Exact areas are compared only where the whole frame is expected; elsewhere the
 * tests ask what is covered and what is left alone.
 */
#include "engine/render/FrameDamage.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

struct Quad {
    float x, y, size;
    std::uint8_t alpha = 255;
};

// A clear of 200×100 and flat squares, in order.
void Build(RenderFrame& frame, const std::vector<Quad>& quads, int width = 200) {
    // Reset drops the previous contents and sets the size, so one RenderFrame can stand for a
    // series of frames.
    frame.Reset(width, 100);
    frame.Clear({0, 0, 0, 1}, std::nullopt, "Camera");
    for (const Quad& q : quads) {
        const Color32 c{200, 100, 50, q.alpha};
        const DrawVertex v[] = {{{q.x, q.y}, c, {0, 0}},
                                {{q.x + q.size, q.y}, c, {1, 0}},
                                {{q.x + q.size, q.y + q.size}, c, {1, 1}},
                                {{q.x, q.y + q.size}, c, {0, 1}}};
        // Two triangles that share the diagonal from corner 0 to corner 2.
        const int indices[] = {0, 1, 2, 0, 2, 3};
        frame.AddTriangles(nullptr, v, indices, std::nullopt, "Square", "");
    }
}

// Tests pixel by pixel, so r may be covered by several areas together. Right and bottom edges are
// exclusive, and an empty r counts as covered.
bool Covers(std::span<const PixelRect> areas, const PixelRect& r) {
    for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) {
            bool inside = false;
            for (const PixelRect& a : areas) {
                inside = inside || (x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height);
            }
            if (!inside) return false;
        }
    }
    return true;
}

TEST(FrameDamageTest, TheFirstFrameAndAResizeAreWholeAndAStillFrameIsClean) {
    FrameDamage damage;
    RenderFrame frame;
    Build(frame, {{10, 10, 20}, {50, 50, 10}});
    auto areas = damage.Update(frame);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0], (PixelRect{0, 0, 200, 100}));
    // The same frame again differs in nothing from the one just recorded.
    EXPECT_TRUE(damage.Update(frame).empty());
    // The squares are unchanged; the new width alone makes the whole frame damaged.
    Build(frame, {{10, 10, 20}, {50, 50, 10}}, 240);
    areas = damage.Update(frame);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0], (PixelRect{0, 0, 240, 100}));
    damage.Invalidate();
    EXPECT_EQ(damage.Update(frame).size(), 1u);
}

TEST(FrameDamageTest, AMovedSquareDamagesWhereItWasAndWhereItIsAndNothingElse) {
    FrameDamage damage;
    RenderFrame frame;
    Build(frame, {{10, 10, 20}, {120, 50, 10}});
    damage.Update(frame);
    Build(frame, {{10, 10, 20}, {130, 60, 10}});
    const auto areas = damage.Update(frame);
    EXPECT_TRUE(Covers(areas, {120, 50, 10, 10}));
    EXPECT_TRUE(Covers(areas, {130, 60, 10, 10}));
    long long damaged = 0;
    for (const PixelRect& a : areas) {
        damaged += Area(a);
        EXPECT_TRUE(IsEmpty(Intersection(a, {10, 10, 20, 20}))) << "the still square is not damaged";
    }
    // The old and new squares take 100 pixels each, and one box around both takes 400. The limit
    // leaves room for joining them but not for falling back to the full 20000.
    EXPECT_LT(damaged, 1000);
}

TEST(FrameDamageTest, CommandsThatTradePlacesDamageBothAndGoneOrNewOnesDamageTheirOwn) {
    FrameDamage damage;
    RenderFrame frame;
    Build(frame, {{10, 10, 20}, {15, 15, 20}, {150, 10, 10}});
    damage.Update(frame);
    // The overlapping pair swaps order (which one is on top changes), the far one goes away.
    Build(frame, {{15, 15, 20}, {10, 10, 20}});
    auto areas = damage.Update(frame);
    // The squares span 10 to 30 and 15 to 35, so they overlap from 15 to 30. Both have the same
    // colour, yet the change of order still counts as damage there.
    EXPECT_TRUE(Covers(areas, {15, 15, 15, 15}));
    EXPECT_TRUE(Covers(areas, {150, 10, 10, 10}));
    Build(frame, {{15, 15, 20}, {10, 10, 20}, {60, 60, 8}});
    areas = damage.Update(frame);
    EXPECT_TRUE(Covers(areas, {60, 60, 8, 8}));
    // The box from 10 to 35 holds the pair, which has kept its new order since the last update and
    // so stays undamaged.
    for (const PixelRect& a : areas) EXPECT_TRUE(IsEmpty(Intersection(a, {10, 10, 25, 25})));
}

TEST(FrameDamageTest, WhatDrawsNothingDamagesNothingAndMostOfTheFrameMeansAllOfIt) {
    FrameDamage damage;
    RenderFrame frame;
    Build(frame, {{10, 10, 20}});
    damage.Update(frame);
    // Fully transparent, and wholly outside the frame: nothing to draw.
    Build(frame, {{10, 10, 20}, {80, 40, 20, 0}, {300, 10, 20}});
    EXPECT_TRUE(damage.Update(frame).empty());
    EXPECT_TRUE(IsEmpty(damage.footprints()[2]));
    // Clipped to the frame the new square fills 150 × 100 of 200 × 100 pixels, and that 75% is
    // enough to report the whole frame as one area.
    Build(frame, {{10, 10, 20}, {0, 0, 150}});
    const auto areas = damage.Update(frame);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0], (PixelRect{0, 0, 200, 100}));
}

TEST(FrameDamageTest, ManyScatteredChangesStayWithinTheMostAreas) {
    FrameDamage damage;
    RenderFrame frame;
    std::vector<Quad> quads;
    for (int i = 0; i < 40; ++i) quads.push_back({static_cast<float>(i % 10) * 20, static_cast<float>(i / 10) * 25, 4});
    Build(frame, quads);
    damage.Update(frame);
    // All 40 squares move by one pixel, more separate changes than the limit is meant to let
    // through one by one, so areas may be joined but must still cover each new position.
    for (Quad& q : quads) q.x += 1;
    Build(frame, quads);
    const auto areas = damage.Update(frame);
    EXPECT_LE(areas.size(), FrameDamage::kMostAreas);
    for (const Quad& q : quads) EXPECT_TRUE(Covers(areas, {static_cast<int>(q.x), static_cast<int>(q.y), 4, 4}));
}

}  // namespace
}  // namespace engine
