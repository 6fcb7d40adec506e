#include "engine/physics/Collider.hpp"

#include <gtest/gtest.h>

#include "PhysicsFixture.hpp"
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
    box->SetEnabled(false);
    StepSeconds(runtime, 1.0);
    EXPECT_TRUE(log->notes.empty());
    EXPECT_LT(stick.transform().position().y, -1.0f) << "it fell through the ground";
    EXPECT_EQ(box->attachedRigidbody(), nullptr);

    stick.transform().SetPosition({0, 0.5f, 0});
    stick.GetComponent<Rigidbody>()->SetVelocity(glm::vec3(0.0f));
    box->SetEnabled(true);
    EXPECT_EQ(box->attachedRigidbody(), stick.GetComponent<Rigidbody>());
    StepSeconds(runtime, 1.0);
    EXPECT_EQ(log->CountWith("Ground"), 1);
    EXPECT_GT(stick.transform().position().y, 0.0f);
}

TEST(ColliderTest, StaticColliderMovedByCodeMeetsWhatItIsMovedInto) {
    Runtime runtime;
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
        if (auto* box = c.other->GetComponent<BoxCollider>()) box->SetEnabled(false);
    }
};

TEST(ColliderTest, HandlersMayTakeCollidersAwayWhileContactsAreRaised) {
    Runtime runtime;
    MakeGround(runtime).AddComponent<Swallower>();
    std::vector<Object*> sticks;
    for (int i = 0; i < 3; ++i) sticks.push_back(&MakeStick(runtime, "Stick" + std::to_string(i), {i * 1.0f, 0.2f, 0}));
    StepSeconds(runtime, 0.5);
    for (Object* stick : sticks) {
        EXPECT_EQ(stick->GetComponent<ContactLog>()->CountWith("Ground"), 1) << stick->name;
        EXPECT_FALSE(stick->GetComponent<BoxCollider>()->enabled());
    }
}

}  // namespace
}  // namespace engine
