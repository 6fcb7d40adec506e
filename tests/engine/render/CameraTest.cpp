/*
 * Checks how a Camera converts between world, screen and ray, and how its viewport and the choice
 * of main camera follow the settings. The fixture sets a 1280 × 720 screen in the RenderSystem and
 * places one tagged camera in a Runtime; the tests then change that camera or the screen size and
 * read the results straight back, without stepping a frame.
 */
#include "engine/render/Camera.hpp"

#include <gtest/gtest.h>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/RenderSystem.hpp"

namespace engine {
namespace {

// Compares each axis on its own, so a failure shows which one is off.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        runtime.services().Get<RenderSystem>().SetScreenSize(1280, 720);
        Object& object = runtime.CreateObject("Main Camera");
        object.tag = "MainCamera";
        // Placed off the axes and turned about two of them, so that a swapped axis or a wrong sign
        // does not cancel out as it could at the origin.
        object.transform().SetLocalPosition({1, 5, -10});
        object.transform().SetLocalEulerAngles({20, 10, 0});
        camera = object.AddComponent<Camera>();
    }

    Runtime runtime;
    Camera* camera;
};

TEST_F(CameraTest, APointAheadLandsInTheViewportCentreAtItsDistance) {
    const glm::vec3 ahead = camera->transform().position() + camera->transform().forward() * 7.0f;
    // Screen x and y are in pixels, while z is the distance along the view direction in world
    // units, 7 here.
    ExpectNear(camera->WorldToScreenPoint(ahead), {640, 360, 7}, 1e-3f);
    // Up in the world is up on the screen (bottom-left origin), right is right.
    EXPECT_GT(camera->WorldToScreenPoint(ahead + camera->transform().up()).y, 360);
    EXPECT_GT(camera->WorldToScreenPoint(ahead + camera->transform().right()).x, 640);
    // The top edge of a 60 degree view 7 units away is 7 tan 30 above the centre.
    const glm::vec3 top = ahead + camera->transform().up() * (7.0f * std::tan(glm::radians(30.0f)));
    // 7 tan 30 is half the view's height at that distance, which is 360 pixels, and 360 + 360 =
    // 720 is the top edge.
    EXPECT_NEAR(camera->WorldToScreenPoint(top).y, 720, 1e-2f);
}

TEST_F(CameraTest, ScreenPointsRayAndWorldPointsAgreeForEveryKindOfView) {
    struct Case {
        const char* name;
        bool orthographic;
        Rect viewport;
    };
    const Case cases[] = {{"perspective, full screen", false, {0, 0, 1, 1}},
                          {"perspective, right half", false, {0.5f, 0, 0.5f, 1}},
                          {"orthographic, full screen", true, {0, 0, 1, 1}},
                          {"orthographic, bottom-left quarter", true, {0, 0, 0.5f, 0.5f}}};
    const glm::vec3 points[] = {{0, 0, 0}, {3, -1, 4}, {-2, 2, 1}};
    // Each case sets both the projection and the viewport, so nothing carries over from the case
    // before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->orthographic = c.orthographic;
        camera->rect = c.viewport;
        for (const glm::vec3& world : points) {
            const glm::vec3 screen = camera->WorldToScreenPoint(world);
            // The screen point's z must be passed back as well: x and y alone name a line of world
            // points, not a single one.
            ExpectNear(camera->ScreenToWorldPoint(screen), world, 1e-3f);
            const Ray ray = camera->ScreenPointToRay(glm::vec2(screen));
            // The ray through the point's screen position passes through the point.
            const float along = glm::dot(world - ray.origin, ray.direction);
            // The dot product is the distance along the ray only when its direction has unit
            // length, so the check below relies on that too. A positive value means the point lies
            // ahead of the ray's origin.
            EXPECT_GT(along, 0);
            ExpectNear(ray.GetPoint(along), world, 1e-3f);
        }
    }
}

TEST_F(CameraTest, ViewportFollowsTheScreenAndMainIsTheTaggedCamera) {
    camera->rect = {0.25f, 0.5f, 0.5f, 0.5f};
    // The rect holds fractions of the screen: 0.25 × 1280 = 320 and 0.5 × 720 = 360. At 800 × 600
    // the same fractions give 200 and 300, with nothing set again on the camera.
    EXPECT_EQ(camera->pixelRect(), (Rect{320, 360, 640, 360}));
    runtime.services().Get<RenderSystem>().SetScreenSize(800, 600);
    EXPECT_EQ(camera->pixelRect(), (Rect{200, 300, 400, 300}));

    Object& other = runtime.CreateObject("Other");
    // Created later but listed first, because allCameras goes by depth, lowest first.
    other.AddComponent<Camera>()->depth = -1;
    EXPECT_EQ(Camera::main(), camera);
    ASSERT_EQ(Camera::allCameras().size(), 2u);
    EXPECT_EQ(Camera::allCameras().front()->gameObject().name, "Other");
    camera->SetEnabled(false);
    // The other camera is still enabled but lacks the tag, so it does not stand in as main.
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace engine
