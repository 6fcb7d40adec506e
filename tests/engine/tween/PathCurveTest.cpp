/*
 * Tests the path curve alone, then the tweens that move an object along one. The curve tests build
 * from explicit points and query by fraction of total length. The tween tests pass only the points
 * after the start, since the path begins at the object's own position, and step the fixture's
 * runtime: one frame to take the start, then 1/8 s a frame.
 */
#include "engine/tween/PathCurve.hpp"

#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "TweenFixture.hpp"
#include "engine/tween/Tweens.hpp"

namespace engine::test {
namespace {

TEST(PathCurveTest, WalksByLengthNotBySegment) {
    // The segments are 1 and 9 long. Halfway by length is x = 5, whereas halfway by segment count
    // would be the middle point, x = 1.
    const std::vector<glm::vec3> points{{0, 0, 0}, {1, 0, 0}, {10, 0, 0}};
    PathCurve curve;
    curve.Build(points, PathType::Linear, 4);
    EXPECT_FLOAT_EQ(curve.length(), 10.0f);
    ExpectVec(curve.Evaluate(0.5f), {5, 0, 0});
    ExpectVec(curve.Evaluate(0.05f), {0.5f, 0, 0});
    // The ends are compared exactly, without the tolerance used between them, so a finished path
    // lands on its last point.
    EXPECT_EQ(curve.Evaluate(1.0f), points.back());
    EXPECT_EQ(curve.Evaluate(0.0f), points.front());
    // An overshooting ease continues straight past the ends.
    ExpectVec(curve.Evaluate(1.1f), {11, 0, 0});
    ExpectVec(curve.Evaluate(-0.1f), {-1, 0, 0});
    ExpectVec(curve.Direction(0.7f), {1, 0, 0});
}

TEST(PathCurveTest, CatmullRomPassesThroughEveryPointWithSubdivisionsPerSegment) {
    const std::vector<glm::vec3> points{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    PathCurve curve;
    curve.Build(points, PathType::CatmullRom, 10);
    // Two segments of 10 steps share the middle point, giving 21 samples, with the given points at
    // indices 0, 10 and 20.
    ASSERT_EQ(curve.samples().size(), 2u * 10u + 1u);
    EXPECT_EQ(curve.samples()[0], points[0]);
    EXPECT_EQ(curve.samples()[10], points[1]);
    EXPECT_EQ(curve.samples()[20], points[2]);
    // The arc is symmetric, so the middle point sits at half its length; it bulges upwards.
    ExpectVec(curve.Evaluate(0.5f), points[1], 1e-4f);
    // On the straight chord a quarter of the way would be y = 0.5, so a larger value shows the
    // bulge.
    EXPECT_GT(curve.Evaluate(0.25f).y, 0.5f);
    EXPECT_GT(curve.length(), 2.0f * std::sqrt(2.0f));

    // Rebuilding a pooled curve with as many points reuses its storage.
    const glm::vec3* storage = curve.samples().data();
    curve.Build(points, PathType::CatmullRom, 10);
    EXPECT_EQ(curve.samples().data(), storage);
}

class PathTweenTest : public TweenFixture {};

// The piece starts at z = 5 and the path lies at z = 0; the depth switches in the very first frame
// instead of blending from 5.
TEST_F(PathTweenTest, SideScrollerPathKeepsTheEndPointsDepthAndLandsOnTheEnd) {
    Object& piece = Make();
    piece.transform().SetPosition({0, 0, 5});
    const glm::vec3 arc{1, 1, 0};
    const glm::vec3 place{2, 0, 0};
    int arrived = 0;
    Tweens::Path(piece.transform(), {arc, place}, 1.0, PathType::CatmullRom, PathMode::Sidescroller2D, 10)
        .SetEase(Ease::Linear)
        .OnComplete([&] { ++arrived; });
    Frames(1);
    ExpectVec(piece.transform().position(), {0, 0, 0});
    Frames(2);
    EXPECT_EQ(piece.transform().position().z, 0.0f);
    EXPECT_GT(piece.transform().position().y, 0.5f);
    Frames(2);
    ExpectVec(piece.transform().position(), arc, 1e-4f);
    Frames(4);
    // Zero tolerance makes this an exact comparison.
    ExpectVec(piece.transform().position(), place, 0);
    EXPECT_EQ(arrived, 1);
}

TEST_F(PathTweenTest, OrientedSideScrollerPathTurnsAboutZAlongTheWay) {
    Object& piece = Make();
    Tweens::Path(piece.transform(), {{1, 1, 0}, {2, 0, 0}}, 1.0, PathType::CatmullRom, PathMode::Sidescroller2D, 10)
        .SetEase(Ease::Linear)
        .SetOrientToPath();
    Frames(1 + 1);
    const glm::vec3 right = piece.transform().rotation() * glm::vec3(1, 0, 0);
    EXPECT_NEAR(right.z, 0.0f, 1e-6f) << "the turn stays in the x-y plane";
    EXPECT_GT(right.x, 0.0f);
    EXPECT_GT(right.y, 0.0f) << "climbing at the start";
    // Now 7/8 of the way along, on the falling side of the arc.
    Frames(6);
    const glm::vec3 late = piece.transform().rotation() * glm::vec3(1, 0, 0);
    EXPECT_LT(late.y, 0.0f) << "descending towards the end";
}

TEST_F(PathTweenTest, OvershootingEaseOnAPathGoesPastTheEndAndComesBack) {
    Object& piece = Make();
    Tweens::Path(piece.transform(), {{4, 0, 0}}, 1.0, PathType::Linear).SetEase(Ease::OutBack);
    float furthest = 0;
    // Nine frames are the start frame plus 8 * 0.125 = 1 s. OutBack is about 1.088 at half time,
    // so x passes 4.35 on the way before ending on exactly 4.
    for (int i = 0; i < 9; ++i) {
        Frames(1);
        furthest = std::max(furthest, piece.transform().position().x);
    }
    EXPECT_GT(furthest, 4.0f);
    EXPECT_EQ(piece.transform().position().x, 4.0f);
}

}  // namespace
}  // namespace engine::test
