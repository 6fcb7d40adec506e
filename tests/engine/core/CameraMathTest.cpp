/*
 * The tests check the conversions between world points, screen points and rays, for perspective
 * and orthographic lenses, against values that can be worked out by hand. A camera is given as a
 * pose matrix and looks along its own positive z axis. Screen points are in pixels from the bottom
 * left, and their z is the depth along the view direction in world units, which is what lets a
 * screen point be turned back into a world point.
 */
#include "engine/core/CameraMath.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The factors apply from right to left: scale first, then rotation, then the move to the position.
glm::mat4 Pose(glm::vec3 position, glm::quat rotation, glm::vec3 scale = glm::vec3(1.0f)) {
    return glm::scale(glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation), scale);
}

// A camera above and behind the origin, pitched down 45° so that it looks straight at it.
const glm::mat4 kOverTheBoard = Pose({0, 10, -10}, glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)));
constexpr glm::vec2 kScreen{1280, 720};

TEST(CameraMathTest, PerspectiveMapsTheFrustumOntoTheViewport) {
    CameraProjection lens;
    lens.fieldOfView = 90.0f;  // at depth 5 the view is 10 high and, at aspect 2, 20 wide
    const glm::mat4 eye(1.0f);
    const glm::vec2 screen{200, 100};
    // The expected x and y are pixels and z is depth. For a point at (10, 5, 10) the view is 20
    // high and 40 wide, so it lies halfway from the centre to the corner: (100 + 50, 50 + 25).
    struct Case {
        const char* name;
        glm::vec3 world;
        glm::vec3 expected;
    } cases[] = {
        {"centre", {0, 0, 5}, {100, 50, 5}},
        {"top right", {10, 5, 5}, {200, 100, 5}},
        {"bottom left", {-10, -5, 5}, {0, 0, 5}},
        {"twice as far, half as far out", {10, 5, 10}, {150, 75, 10}},
        {"behind the eye keeps a negative depth", {0, 0, -3}, {100, 50, -3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(WorldToScreenPoint(eye, lens, screen, c.world), c.expected);
    }
}

TEST(CameraMathTest, ViewportRectAndAspectPlaceTheImage) {
    CameraProjection lens;
    lens.fieldOfView = 90.0f;
    lens.rect = {0.5f, 0.0f, 0.5f, 1.0f};  // right half of a 200×100 screen: a 100×100 viewport
    const glm::mat4 eye(1.0f);
    EXPECT_FLOAT_EQ(Aspect(lens, {200, 100}), 1.0f);
    // The viewport begins at pixel 100 and is 100 wide, so its centre is at 150.
    ExpectNear(WorldToScreenPoint(eye, lens, {200, 100}, {0, 0, 5}), {150, 50, 5});
    ExpectNear(WorldToScreenPoint(eye, lens, {200, 100}, {5, 5, 5}), {200, 100, 5});

    lens.aspect = 2.0f;  // a set aspect squeezes the picture instead
    // At depth 5 an aspect of 2 makes the view 20 wide, so x = 10 is now the right edge, still
    // drawn at pixel 200.
    ExpectNear(WorldToScreenPoint(eye, lens, {200, 100}, {10, 5, 5}), {200, 100, 5});
    lens.rect = {0, 0, 0, 0};
    // Aspect goes back to 0 so that the 2 set above no longer decides, and the viewport of no
    // width or height does.
    lens.aspect = 0.0f;
    EXPECT_FLOAT_EQ(Aspect(lens, {200, 100}), 1.0f) << "an empty viewport falls back to square";
}

TEST(CameraMathTest, ScreenPointsRoundTripThroughTheWorld) {
    CameraProjection perspective;
    CameraProjection orthographic;
    orthographic.orthographic = true;
    orthographic.orthographicSize = 4.0f;
    // Same position and rotation as kOverTheBoard, with a scale of 3 that must change nothing.
    const glm::mat4 scaled = Pose({0, 10, -10}, glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)), {3, 3, 3});
    for (const CameraProjection* lens : {&perspective, &orthographic}) {
        for (const glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(2.5f, -1, 3), glm::vec3(-4, 1.5f, -2)}) {
            const glm::vec3 screen = WorldToScreenPoint(kOverTheBoard, *lens, kScreen, world);
            ExpectNear(ScreenToWorldPoint(kOverTheBoard, *lens, kScreen, screen), world);
            // The label is added after the round-trip check, so it shows only in failures of the
            // comparison below it.
            SCOPED_TRACE("the camera's scale is ignored");
            ExpectNear(WorldToScreenPoint(scaled, *lens, kScreen, world), screen);
        }
    }
}

TEST(CameraMathTest, ScreenPointToRayStartsOnTheNearPlaneAndPassesThroughThePoint) {
    CameraProjection lens;
    const glm::vec3 target(2, 0, 1.5f);
    const glm::vec3 screen = WorldToScreenPoint(kOverTheBoard, lens, kScreen, target);
    // Only x and y go in; the depth is dropped, so the ray has to pass through the target without
    // being told how far away it is.
    const Ray ray = ScreenPointToRay(kOverTheBoard, lens, kScreen, {screen.x, screen.y});
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // The third column of the pose is the camera's z axis in world space.
    const glm::vec3 forward = glm::normalize(glm::vec3(kOverTheBoard[2]));
    // The distance is measured along the view direction, not along the ray, so it equals the near
    // distance for rays through any pixel.
    EXPECT_NEAR(glm::dot(ray.origin - glm::vec3(0, 10, -10), forward), lens.nearClipPlane, 1e-4f);
    // As the direction has length 1, the dot product is the distance along the ray to the point
    // nearest the target; that point is the target only if the ray passes through it.
    const float along = glm::dot(target - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(along), target);

    // The centre of the screen looks straight down the forward axis, at the origin.
    const Ray centre = ScreenPointToRay(kOverTheBoard, lens, kScreen, kScreen * 0.5f);
    ExpectNear(centre.direction, forward, 1e-5f);
    // The camera is √(10² + 10²) = √200 from the origin, and the ray starts the near distance
    // closer.
    ExpectNear(centre.GetPoint(glm::sqrt(200.0f) - lens.nearClipPlane), {0, 0, 0});
}

TEST(CameraMathTest, OrthographicRaysAreParallelAndSpanTheSize) {
    CameraProjection lens;
    lens.orthographic = true;
    lens.orthographicSize = 3.0f;
    const glm::mat4 eye = Pose({1, 2, 0}, glm::quat(1, 0, 0, 0));
    const Ray topRight = ScreenPointToRay(eye, lens, {400, 200}, {400, 200});
    ExpectNear(topRight.direction, {0, 0, 1});
    // The orthographic size is half the view's height: 3 up and, at aspect 2, 6 to the right of
    // the camera at (1, 2).
    ExpectNear(topRight.origin, {1 + 6, 2 + 3, lens.nearClipPlane});
    ExpectNear(WorldToScreenPoint(eye, lens, {400, 200}, {1, 2, 50}), {200, 100, 50});
}

TEST(CameraMathTest, ProjectionMatrixPutsNearAndFarAtTheEndsOfClipDepth) {
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        CameraProjection lens;
        lens.orthographic = orthographic;
        lens.nearClipPlane = 0.5f;
        lens.farClipPlane = 40.0f;
        const glm::mat4 projection = ProjectionMatrix(lens, 16.0f / 9.0f);
        // The projection takes points in front of the camera with positive z, so the near and far
        // points are given as 0.5 and 40.
        const glm::vec4 nearPoint = projection * glm::vec4(0, 0, 0.5f, 1);
        const glm::vec4 farPoint = projection * glm::vec4(0, 0, 40.0f, 1);
        // Perspective needs the division by w to reach the range from -1 to 1.
        EXPECT_NEAR(nearPoint.z / nearPoint.w, -1.0f, 1e-5f);
        EXPECT_NEAR(farPoint.z / farPoint.w, 1.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace engine
