/*
 * Builds small worlds in a Runtime, steps them and asserts what a collider does there: what it
 * touches, which rays find it and which body it belongs to. The contact tests read the ContactLog
 * notes, which pile up over a whole test, so a later count includes earlier contacts. Several
 * tests step, change one thing (enabled flag, trigger flag, position or body) and then check
 * again, so their second half depends on the state the first half left. The last test steps
 * nothing and checks corner geometry alone.
 */
#include "engine/physics/Collider.hpp"

#include <gtest/gtest.h>

#include "PhysicsFixture.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/SphereCollider.hpp"

namespace engine {
namespace {

using test::ContactLog;
using test::MakeGround;
using test::MakeStick;
using test::StepSeconds;

TEST(ColliderTest, DisabledColliderTakesNoPartInContactsUntilEnabledAgain) {
    Runtime runtime;
    MakeGround(runtime);
    Object& stick = MakeStick(runtime, "Stick", {0, 0.5f, 0});
    auto* box = stick.GetComponent<BoxCollider>();
    auto* log = stick.GetComponent<ContactLog>();
    // Switched off before the first step, so the stick never has a chance to touch the ground.
    box->SetEnabled(false);
    StepSeconds(runtime, 1.0);
    EXPECT_TRUE(log->notes.empty());
    // The ground box spans y = -1 to 0, so a centre below -1 has come out of its underside.
    EXPECT_LT(stick.transform().position().y, -1.0f) << "it fell through the ground";
    EXPECT_EQ(box->attachedRigidbody(), nullptr);

    stick.transform().SetPosition({0, 0.5f, 0});
    // Moving the transform keeps the body's velocity, so the speed gained in the fall has to be
    // cleared for a gentle second drop.
    stick.GetComponent<Rigidbody>()->SetVelocity(glm::vec3(0.0f));
    box->SetEnabled(true);
    // Asked before any step: enabling alone must tie the collider to its body again.
    EXPECT_EQ(box->attachedRigidbody(), stick.GetComponent<Rigidbody>());
    StepSeconds(runtime, 1.0);
    EXPECT_EQ(log->CountWith("Ground"), 1);
    EXPECT_GT(stick.transform().position().y, 0.0f);
}

// A tap target lying on the ground: a stick falls through it onto the ground without a word, while
// a ray from above still finds it first; made solid again, the next stick lands on it.
TEST(ColliderTest, TriggerIsHitByRaysButBodiesPassThroughItWithoutContacts) {
    Runtime runtime;
    MakeGround(runtime);
    Object& mark = runtime.CreateObject("Mark");
    mark.transform().SetPosition({0, 0.05f, 0});
    auto* box = mark.AddComponent<BoxCollider>();
    // Centred at y = 0.05 and 0.1 high, the mark fills y = 0 to 0.1, right on top of the ground.
    box->size = {2, 0.1f, 2};
    box->isTrigger = true;
    Object& stick = MakeStick(runtime, "Stick", {0, 0.6f, 0});
    StepSeconds(runtime, 1.0);
    const auto* log = stick.GetComponent<ContactLog>();
    EXPECT_EQ(log->CountWith("Mark"), 0);
    EXPECT_EQ(log->CountWith("Ground"), 1);
    // A stick 0.06 high lying on the ground has its centre near 0.03; on top of the mark it would
    // be near 0.13.
    EXPECT_LT(stick.transform().position().y, 0.05f) << "it lies on the ground, inside the mark";
    RaycastHit hit;
    // At x = 0.5 the ray passes beside the stick, which is only 0.125 wide to each side, but
    // inside the mark, which reaches 1. The mark's top at 0.1 comes before the ground at 0.
    ASSERT_TRUE(Physics::Raycast(Ray({0.5f, 10, 0.5f}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.collider, box);

    box->isTrigger = false;
    // Set off to the side because the first stick still lies inside the mark: this one covers x =
    // 0.475 to 0.725, clear of the other's 0.125.
    Object& second = MakeStick(runtime, "Second", {0.6f, 0.6f, 0.6f});
    StepSeconds(runtime, 1.0);
    EXPECT_EQ(second.GetComponent<ContactLog>()->CountWith("Mark"), 1);
    EXPECT_GT(second.transform().position().y, 0.1f) << "it lies on the mark";
}

TEST(ColliderTest, StaticColliderMovedByCodeMeetsWhatItIsMovedInto) {
    Runtime runtime;
    // Without gravity the ball stays at the origin, so only the wall's move can bring the two
    // together.
    Physics::SetGravity({0, 0, 0});
    Object& ball = runtime.CreateObject("Ball");
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>();
    auto* log = ball.AddComponent<ContactLog>();
    Object& wall = runtime.CreateObject("Wall");
    wall.transform().SetPosition({5, 0, 0});
    wall.AddComponent<BoxCollider>();
    StepSeconds(runtime, 0.5);
    EXPECT_TRUE(log->notes.empty());

    // The wall's near face is now at 0.9 - 0.5 = 0.4 while the ball reaches 0.5, an overlap of 0.1
    // that one step must report.
    wall.transform().SetPosition({0.9f, 0, 0});
    runtime.Step(0.02);
    ASSERT_EQ(log->CountWith("Wall"), 1);
    EXPECT_LT(log->notes[0].normal.x, -0.9f) << "pointing from the wall to the ball";
    EXPECT_EQ(wall.transform().position(), glm::vec3(0.9f, 0, 0)) << "a static collider stays where code put it";
}

TEST(ColliderTest, ObjectWithoutItsRigidbodyHoldsStillAsAStaticCollider) {
    Runtime runtime;
    Object& crate = runtime.CreateObject("Crate");
    crate.transform().SetPosition({0, 5, 0});
    auto* body = crate.AddComponent<Rigidbody>();
    auto* box = crate.AddComponent<BoxCollider>();
    StepSeconds(runtime, 0.2);
    const float fallen = crate.transform().position().y;
    EXPECT_LT(fallen, 5.0f);

    body->SetEnabled(false);
    StepSeconds(runtime, 0.2);
    // Compared exactly: with its body disabled, nothing may write to the transform, not even a
    // rounding error.
    EXPECT_EQ(crate.transform().position().y, fallen);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 10, 0}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_EQ(hit.rigidbody, nullptr);

    body->SetEnabled(true);
    StepSeconds(runtime, 0.2);
    EXPECT_LT(crate.transform().position().y, fallen) << "falls on from where it stood";
}

// The ground takes each landing stick's collider away in its own callback; the stick still hears
// its start of contact, and nothing reads a body that was rebuilt under it.
class Swallower : public Component, public ICollisionHandler {
public:
    void OnCollisionEnter(const Collision& c) override {
        // Disables the box rather than removing it, so the test can still read the component and
        // the stick's log afterwards.
        if (auto* box = c.other->GetComponent<BoxCollider>()) box->SetEnabled(false);
    }
};

TEST(ColliderTest, HandlersMayTakeCollidersAwayWhileContactsAreRaised) {
    Runtime runtime;
    MakeGround(runtime).AddComponent<Swallower>();
    std::vector<Object*> sticks;
    // Equal heights bring the sticks down together, so colliders vanish while other contacts may
    // still be waiting to be raised. One unit apart, the 0.25 wide sticks don't touch each other.
    for (int i = 0; i < 3; ++i) sticks.push_back(&MakeStick(runtime, "Stick" + std::to_string(i), {i * 1.0f, 0.2f, 0}));
    StepSeconds(runtime, 0.5);
    for (Object* stick : sticks) {
        EXPECT_EQ(stick->GetComponent<ContactLog>()->CountWith("Ground"), 1) << stick->name;
        EXPECT_FALSE(stick->GetComponent<BoxCollider>()->enabled());
    }
}

// What the inspector projects to place a collider on screen: the corners of the box holding its
// shape, through the object's transform.
TEST(ColliderTest, WorldCornersHoldTheShapeThroughTheObjectsTransform) {
    Runtime runtime;
    Object& object = runtime.CreateObject("Stick");
    object.transform().SetLocalPosition({10, 0, 0});
    object.transform().SetLocalScale({2, 1, 1});
    object.transform().SetLocalEulerAngles({0, 90, 0});
    struct Case {
        const char* name;
        Collider* collider;
        glm::vec3 low, high;  // world bounds of the corners
    };
    // Local x runs from 0 to 1, doubled to 0 to 2, which the turn makes world z = 0 to -2. Local z
    // of -0.2 to 0.2 becomes world x = 9.8 to 10.2 around the object's x = 10.
    auto* box = object.AddComponent<BoxCollider>();
    box->size = {1, 0.2f, 0.4f};
    box->center = {0.5f, 0, 0};
    auto* capsule = object.AddComponent<CapsuleCollider>();
    capsule->radius = 0.25f;
    capsule->height = 2;
    // Direction 0 lays the height along local x: half of 2, doubled by the scale, gives world z =
    // -2 to 2, while the radius gives 0.25 to each side.
    capsule->direction = 0;
    auto* ball = object.AddComponent<SphereCollider>();
    ball->radius = 0.5f;
    // A quarter turn about y takes local x (scaled by 2) to world -z, local z to world x.
    const Case cases[] = {
        {"box", box, {9.8f, -0.1f, -2}, {10.2f, 0.1f, 0}},
        {"capsule", capsule, {9.75f, -0.25f, -2}, {10.25f, 0.25f, 2}},
        {"sphere", ball, {9.5f, -0.5f, -1}, {10.5f, 0.5f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<glm::vec3> corners;
        c.collider->AppendWorldCorners(corners);
        ASSERT_EQ(corners.size(), 8u);
        // Starting from the opposite infinities lets the first corner set both bounds.
        glm::vec3 low(INFINITY), high(-INFINITY);
        for (const glm::vec3& p : corners) {
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(low[k], c.low[k], 1e-4f) << k;
            EXPECT_NEAR(high[k], c.high[k], 1e-4f) << k;
        }
    }
}

}  // namespace
}  // namespace engine
