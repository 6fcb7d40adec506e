/*
 * Casts rays into small scenes and checks which collider is hit, how far away, and what takes a
 * collider out of reach: being disabled or inactive, its layer, the distance limit or a scene
 * change. Most casts come straight after objects are made or changed, with no step between, so
 * they also require the physics world to catch up with components and transforms when asked.
 * Expected distances are worked out from box, sphere and capsule sizes along rays parallel to an
 * axis, except for the tap test, which goes through a camera.
 */
#include "engine/physics/Physics.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "PhysicsFixture.hpp"
#include "engine/core/CameraMath.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/SphereCollider.hpp"

namespace engine {
namespace {

// Projecting to the screen and casting back must use the same size, or the ray would miss the
// point it was made for.
constexpr glm::vec2 kScreen{1280, 720};

// A camera above and behind the board, looking down at its centre.
struct BoardCamera {
    BoardCamera() {
        // The 45 degree turn about x takes local +z to about (0, -0.71, 0.71), which leads from
        // (0, 10, -10) straight to the origin.
        eye = glm::translate(glm::mat4(1.0f), glm::vec3(0, 10, -10)) *
              glm::mat4_cast(glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)));
    }
    // Projects the point to a pixel and casts back through that pixel, as a tap on it would; the
    // depth in screen.z is dropped.
    Ray Through(glm::vec3 world) const {
        const glm::vec3 screen = WorldToScreenPoint(eye, lens, kScreen, world);
        return ScreenPointToRay(eye, lens, kScreen, {screen.x, screen.y});
    }
    glm::mat4 eye;
    CameraProjection lens;
};

// Gives the object no Rigidbody, so the box is a static collider and hits on it report a null
// rigidbody.
Object& MakeBox(Runtime& runtime, const char* name, glm::vec3 position, glm::vec3 size) {
    Object& o = runtime.CreateObject(name);
    o.transform().SetPosition(position);
    o.AddComponent<BoxCollider>()->size = size;
    return o;
}

TEST(PhysicsTest, TapRayHitsTheNearestColliderAndOnlyEnabledOnesOnTheMaskedLayers) {
    Runtime runtime;
    BoardCamera camera;
    Object& place = MakeBox(runtime, "40", {0, -0.05f, 0}, {2, 0.1f, 2});
    // A piece standing between the camera and the place, on the line of sight to the place.
    Object& piece = runtime.CreateObject("Piece");
    // The piece is about 11.3 from the camera and the place about 14.2, so the piece must win as
    // the nearer one.
    piece.transform().SetPosition({0, 2, -2});
    auto* ball = piece.AddComponent<SphereCollider>();

    const Ray ray = camera.Through(place.transform().position());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit)) << "colliders made this frame are already there";
    EXPECT_EQ(hit.object, &piece);
    EXPECT_EQ(hit.collider, ball);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, glm::length(hit.point - ray.origin), 1e-3f);
    // The hit lies on the sphere's surface, one default radius of 0.5 from its centre.
    EXPECT_NEAR(glm::length(hit.point - piece.transform().position()), 0.5f, 1e-3f);
    // The ray runs almost through the sphere's centre, so the normal there is nearly opposite to
    // the ray.
    EXPECT_GT(glm::dot(hit.normal, -ray.direction), 0.99f) << "the normal faces the camera";

    struct Case {
        const char* name;
        bool pieceEnabled;
        int pieceLayer;
        int mask;
        Object* expected;
    } cases[] = {
        {"disabled collider is out of the world", false, 0, Physics::kDefaultRaycastLayers, &place},
        {"enabled again", true, 0, Physics::kDefaultRaycastLayers, &piece},
        {"ignore-raycast layer is skipped by default", true, Physics::kIgnoreRaycastLayer,
         Physics::kDefaultRaycastLayers, &place},
        {"unless the mask asks for it", true, Physics::kIgnoreRaycastLayer, Physics::kAllLayers, &piece},
        {"a mask without either layer", true, 3, 1 << 5, nullptr},
    };
    // Sets both the enabled flag and the layer in each round, so no case depends on the one
    // before. Masks hold one bit per layer: 1 << 5 admits layer 5 alone and so misses the piece on
    // 3 and the place on 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ball->SetEnabled(c.pieceEnabled);
        piece.layer = c.pieceLayer;
        RaycastHit h;
        const bool found = Physics::Raycast(ray, h, Physics::kInfinity, c.mask);
        EXPECT_EQ(found, c.expected != nullptr);
        if (found) {
            EXPECT_EQ(h.object, c.expected);
        }
    }

    // Back on a layer the default mask includes, so that only SetActive can explain the miss.
    piece.layer = 0;
    piece.SetActive(false);
    EXPECT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.object, &place) << "an inactive object is out of the world";
}

TEST(PhysicsTest, UnlimitedRayReachesFarCollidersPreciselyAndALimitedOneStopsShort) {
    Runtime runtime;
    // Covers z = 2.5 to 3.5, so the ray along x passes it by although it is much closer.
    MakeBox(runtime, "Near", {0, 0, 3}, {1, 1, 1});
    MakeBox(runtime, "Far", {5000, 0, 0}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {1, 0, 0}), hit));
    EXPECT_EQ(hit.object->name, "Far");
    // The near face of a unit box at 5000 is at 4999.5; the limit of 4999 below ends half a unit
    // before it.
    EXPECT_NEAR(hit.distance, 4999.5f, 0.01f);
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {1, 0, 0}), 4999.0f));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {-1, 0, 0}))) << "nothing behind the origin";
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 0}))) << "a ray without direction hits nothing";
}

TEST(PhysicsTest, HitNamesTheColliderOfABodyOfSeveralAndFollowsScaleAndFieldChanges) {
    Runtime runtime;
    Object& pair = runtime.CreateObject("Pair");
    // The scale applies to centres as well as sizes: the boxes end up at x = -2 and 2, each 2
    // wide, which is where the rays below are aimed.
    pair.transform().SetLocalScale({2, 2, 2});
    auto* body = pair.AddComponent<Rigidbody>();
    body->useGravity = false;
    auto* left = pair.AddComponent<BoxCollider>();
    left->center = {-1, 0, 0};
    auto* right = pair.AddComponent<BoxCollider>();
    right->center = {1, 0, 0};

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({2, 10, 0}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.collider, right);
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f) << "a unit box scaled by 2 reaches y = 1";
    ASSERT_TRUE(Physics::Raycast(Ray({-2, 10, 0}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.collider, left);

    right->size = {1, 3, 1};  // an editor value changed at run time
    ASSERT_TRUE(Physics::Raycast(Ray({2, 10, 0}, {0, -1, 0}), hit));
    // A size of 3 scaled by 2 is 6 high, so the top is at y = 3 and the ray from 10 travels 7.
    EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);

    pair.transform().SetPosition({0, 0, 5});  // moved by code: the next cast sees it there
    // The boxes now cover z = 4 to 6, so the old ray at z = 0 finds nothing.
    EXPECT_FALSE(Physics::Raycast(Ray({2, 10, 0}, {0, -1, 0})));
    EXPECT_TRUE(Physics::Raycast(Ray({2, 10, 5}, {0, -1, 0})));
}

TEST(PhysicsTest, CapsuleHeightRunsAlongItsDirectionCapsIncluded) {
    for (int direction = 0; direction < 3; ++direction) {
        SCOPED_TRACE(direction);
        // A fresh world per direction, so the capsule of the previous round can't be hit.
        Runtime runtime;
        Object& o = runtime.CreateObject("Capsule");
        auto* capsule = o.AddComponent<CapsuleCollider>();
        capsule->radius = 0.5f;
        capsule->height = 3.0f;
        capsule->direction = direction;
        glm::vec3 along(0.0f);
        along[direction] = 1.0f;
        glm::vec3 across(0.0f);
        // The next axis round, always different from the capsule's own: 2 leads back to 0.
        across[(direction + 1) % 3] = 1.0f;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray(along * 10.0f, -along), hit));
        // Half the height of 3 is 1.5, so the ray from 10 travels 8.5. Were the caps added on top
        // of the height, the tip would be at 2 and the distance 8.
        EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
        ASSERT_TRUE(Physics::Raycast(Ray(across * 10.0f, -across), hit));
        EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    }
}

TEST(PhysicsTest, EachSceneHasItsOwnWorldAndKeptObjectsFollowIntoTheirs) {
    Runtime runtime;
    MakeBox(runtime, "Old", {0, 0, 0}, {1, 1, 1});
    // The three boxes stand 10 apart along x, so each downward ray below can meet only one of
    // them.
    Object& keeper = MakeBox(runtime, "Keeper", {10, 0, 0}, {1, 1, 1});
    runtime.RegisterScene(1, [](Scene& scene) {
        Object& fresh = scene.CreateObject("New");
        fresh.transform().SetPosition({20, 0, 0});
        fresh.AddComponent<BoxCollider>();
    });
    runtime.Step(0.02);
    // Has to come before the load, which takes the old scene's other objects with it.
    DontDestroyOnLoad(keeper);
    runtime.LoadScene(1);
    runtime.Step(0.02);

    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray({0, 10, 0}, {0, -1, 0}))) << "the old scene's collider went with it";
    ASSERT_TRUE(Physics::Raycast(Ray({20, 10, 0}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.object->name, "New");
    // The kept box is hit at its old place, so its collider went along into the new scene's world.
    ASSERT_TRUE(Physics::Raycast(Ray({10, 10, 0}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.object, &keeper);
}

}  // namespace
}  // namespace engine
