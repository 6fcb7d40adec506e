/*
 * Drives bodies with impulses, forces, set velocities and moved transforms, steps the world and
 * compares the outcome with simple mechanics. The thrown sticks come from the fixture, whose
 * ContactLog notes a contact first and then halts the stick on the ground, so a landing ends the
 * motion. Tests that check exact speeds turn gravity off, and those about spin limits and force
 * modes also set the angular drag to zero. Changes made through the body or transform between
 * steps take effect in the step that follows.
 */
#include "engine/physics/Rigidbody.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

#include "PhysicsFixture.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/SphereCollider.hpp"

namespace engine {
namespace {

using test::ContactLog;
using test::MakeGround;
using test::MakeStick;
using test::StepSeconds;

// A stick of one box, and one made of two half boxes (a compound, whose contacts Bullet tracks
// differently): each lands once.
class ThrownStickTest : public ::testing::TestWithParam<bool> {};

TEST_P(ThrownStickTest, TumblesLandsAndStartsOneContactWithTheGround) {
    Runtime runtime;
    Object& ground = MakeGround(runtime);
    Object& stick = MakeStick(runtime, "Stick", {0, 1.0f, 0});
    // The two boxes are 0.6 long and sit at z = 0.3 and -0.3, so together they fill the same -0.6
    // to 0.6 as the single box. Only the number of shapes differs between the two runs.
    if (GetParam()) {
        auto* front = stick.GetComponent<BoxCollider>();
        front->size = {0.25f, 0.06f, 0.6f};
        front->center = {0, 0, 0.3f};
        auto* back = stick.AddComponent<BoxCollider>();
        back->size = front->size;
        back->center = {0, 0, -0.3f};
    }
    auto* body = stick.GetComponent<Rigidbody>();
    runtime.Step(0.02);

    // With a mass of 0.5 the impulse of 2.5 gives 5 units per second upwards, or just under 0.5 of
    // rise in 0.1 seconds once gravity has taken its share.
    body->AddForce({0.6f, 2.5f, -0.4f}, ForceMode::Impulse);
    body->AddTorque({0.25f, 0.1f, 0}, ForceMode::Impulse);
    StepSeconds(runtime, 0.1);
    EXPECT_GT(stick.transform().position().y, 1.2f) << "the impulse threw it up";
    EXPECT_GT(glm::length(body->angularVelocity()), 1.0f);

    StepSeconds(runtime, 4.0, 1.0 / 60);  // several fixed steps per frame and none in some
    const auto& notes = stick.GetComponent<ContactLog>()->notes;
    // An ASSERT, because the checks below read notes[0]. Exactly one note also means that the
    // stick neither bounced into a second contact nor, as a compound, reported one for each box.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].other, "Ground");
    // The log stores the spin before it halts the body, so this is the speed at impact and not the
    // zero that follows.
    EXPECT_GT(notes[0].spin, 1.0f) << "it was still turning when it hit";
    EXPECT_NEAR(notes[0].point.y, 0.0f, 0.05f);
    EXPECT_GT(notes[0].normal.y, 0.9f) << "the stick's normal points away from the ground";
    ASSERT_EQ(ground.GetComponent<ContactLog>()->CountWith("Stick"), 1) << "both sides hear it";
    // Each side gets the normal pointing towards itself, so the ground's is the stick's turned
    // round.
    EXPECT_LT(ground.GetComponent<ContactLog>()->notes[0].normal.y, -0.9f);

    EXPECT_GT(stick.transform().position().x, 0.1f);
    EXPECT_NEAR(stick.transform().position().y, 0.03f, 0.1f) << "at rest on the ground, not through it";
    EXPECT_LT(glm::length(body->velocity()), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ThrownStickTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "TwoBoxes" : "OneBox"; });

struct Pose {
    std::array<float, 7> values;
    bool operator==(const Pose& other) const {
        // Compares bits, which is stricter than == on floats: 0.0 and -0.0 count as different, and
        // a NaN equals an identical NaN.
        return std::memcmp(values.data(), other.values.data(), sizeof(values)) == 0;
    }
};

// Makes its own Runtime on each call, so two throws share no objects or contacts and can differ
// only through push.
std::vector<Pose> ThrowFourSticks(float push) {
    Runtime runtime;
    MakeGround(runtime);
    std::vector<Object*> sticks;
    for (int i = 0; i < 4; ++i)
        sticks.push_back(&MakeStick(runtime, "Stick" + std::to_string(i), {i * 0.4f - 0.6f, 0.5f, 0}));
    runtime.Step(0.02);
    for (int i = 0; i < 4; ++i) {
        auto* body = sticks[static_cast<std::size_t>(i)]->GetComponent<Rigidbody>();
        // The signs send the sticks in four directions: 0 to (+x, -z), 1 to (+x, +z), 2 to (-x,
        // -z) and 3 to (-x, +z). The left pair goes right and the right pair left, so their paths
        // cross.
        const float sx = i < 2 ? 1.0f : -1.0f;
        const float sz = i % 2 == 1 ? 1.0f : -1.0f;
        body->AddForce({sx * push, 3.0f, sz * push}, ForceMode::Impulse);
        body->AddTorque({0.3f, 0.2f * sx, 0}, ForceMode::Impulse);
    }
    StepSeconds(runtime, 3.0, 1.0 / 60);
    std::vector<Pose> poses;
    for (Object* stick : sticks) {
        const glm::vec3 p = stick->transform().position();
        const glm::quat q = stick->transform().rotation();
        poses.push_back({{p.x, p.y, p.z, q.w, q.x, q.y, q.z}});
    }
    return poses;
}

TEST(RigidbodyTest, SameThrowTwiceEndsInBitIdenticalPoses) {
    const auto first = ThrowFourSticks(0.3f);
    const auto second = ThrowFourSticks(0.3f);
    EXPECT_EQ(first, second);
    // Guards against a comparison that passes because the sticks never moved or the push was
    // ignored.
    EXPECT_NE(first, ThrowFourSticks(0.31f)) << "the poses do depend on the throw";
}

TEST(RigidbodyTest, ContactStartsAgainOnlyAfterThePairCameApart) {
    Runtime runtime;
    MakeGround(runtime);
    Object& ball = runtime.CreateObject("Ball");
    // With a radius of 0.5 the ball starts 0.1 above the ground, apart from it, so its contact
    // begins during the steps.
    ball.transform().SetPosition({0, 0.6f, 0});
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>()->radius = 0.5f;
    auto* log = ball.AddComponent<ContactLog>();

    StepSeconds(runtime, 3.0);  // drops, settles and rests: one contact however long it lies there
    EXPECT_EQ(log->CountWith("Ground"), 1);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);

    ball.transform().SetPosition({0, 1.5f, 0});  // lifted by code: the pair comes apart
    StepSeconds(runtime, 2.0);
    // The log is never cleared: one contact from the first drop and one from the second.
    EXPECT_EQ(log->CountWith("Ground"), 2);
}

TEST(RigidbodyTest, TransformMovedByCodeTeleportsTheBodyAndKeepsItsVelocity) {
    Runtime runtime;
    Physics::SetGravity({0, 0, 0});
    Object& ball = runtime.CreateObject("Ball");
    auto* body = ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>();
    // One unit per second for 0.5 seconds moves the ball 0.5. After the jump to x = 10 the same
    // speed must bring it to 10.5, with y kept at the new 2.
    body->SetVelocity({1, 0, 0});
    StepSeconds(runtime, 0.5);
    EXPECT_NEAR(ball.transform().position().x, 0.5f, 1e-4f);

    ball.transform().SetPosition({10, 2, 0});
    StepSeconds(runtime, 0.5);
    EXPECT_NEAR(ball.transform().position().x, 10.5f, 1e-4f);
    EXPECT_NEAR(ball.transform().position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(body->velocity().x, 1.0f, 1e-5f);
    EXPECT_NEAR(body->position().x, 10.5f, 1e-4f) << "body and transform agree";
}

TEST(RigidbodyTest, KinematicBodyIgnoresGravityAndCarriesWhatRestsOnIt) {
    Runtime runtime;
    Object& lift = runtime.CreateObject("Lift");
    auto* liftBody = lift.AddComponent<Rigidbody>();
    liftBody->isKinematic = true;
    lift.AddComponent<BoxCollider>()->size = {4, 0.5f, 4};
    Object& crate = runtime.CreateObject("Crate");
    // The lift's top is at 0.25 and the crate's half height is 0.5, so at 0.75 it starts just
    // touching.
    crate.transform().SetPosition({0, 0.75f, 0});
    crate.AddComponent<Rigidbody>();
    crate.AddComponent<BoxCollider>();
    StepSeconds(runtime, 1.0);
    // Exact, since gravity must not move a kinematic body at all.
    EXPECT_EQ(lift.transform().position(), glm::vec3(0.0f));
    EXPECT_NEAR(crate.transform().position().y, 0.75f, 0.03f) << "the crate rests on the lift";

    liftBody->AddForce({0, 100, 0}, ForceMode::Impulse);  // ignored: code alone moves it
    // Moves the lift 0.02 per frame of 0.02 seconds, a steady 1 unit per second, up to y = 1. The
    // crate should then be at 1 + 0.75 = 1.75. Small moves before each step let the lift push the
    // crate rather than jump into it.
    for (int i = 1; i <= 50; ++i) {
        lift.transform().SetPosition({0, i * 0.02f, 0});
        runtime.Step(0.02);
    }
    EXPECT_NEAR(liftBody->position().y, 1.0f, 1e-5f);
    EXPECT_NEAR(crate.transform().position().y, 1.75f, 0.05f) << "the lift carried the crate up";
}

TEST(RigidbodyTest, SleepingBodyWakesForAnImpulse) {
    Runtime runtime;
    MakeGround(runtime);
    Object& crate = runtime.CreateObject("Crate");
    crate.transform().SetPosition({0, 0.5f, 0});
    auto* body = crate.AddComponent<Rigidbody>();
    crate.AddComponent<BoxCollider>();
    StepSeconds(runtime, 4.0);
    // If the crate were still awake, the rest of the test would prove nothing about waking.
    ASSERT_TRUE(body->IsSleeping());

    body->AddForce({0, 5, 0}, ForceMode::Impulse);
    // Checked before the next step: the impulse itself must wake the body.
    EXPECT_FALSE(body->IsSleeping());
    StepSeconds(runtime, 0.2);
    EXPECT_GT(crate.transform().position().y, 1.0f);
}

TEST(RigidbodyTest, ForceModesScaleByMassAsNamed) {
    Runtime runtime;
    Physics::SetGravity({0, 0, 0});
    // Impulse divides by mass, 4 / 2 = 2, and VelocityChange doesn't, 4. Force and Acceleration
    // act over one step of 0.02 seconds: 4 / 2 * 0.02 = 0.04 and 4 * 0.02 = 0.08.
    struct Case {
        ForceMode mode;
        glm::vec3 expectedVelocityAfterOneStep;  // mass 2, vector (4, 0, 0)
    } cases[] = {
        {ForceMode::Impulse, {2, 0, 0}},
        {ForceMode::VelocityChange, {4, 0, 0}},
        {ForceMode::Force, {4.0f / 2 * 0.02f, 0, 0}},
        {ForceMode::Acceleration, {4.0f * 0.02f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Object& o = runtime.CreateObject("Body");
        auto* body = o.AddComponent<Rigidbody>();
        body->mass = 2.0f;
        body->angularDrag = 0;
        o.AddComponent<SphereCollider>();
        // All four bodies stay in the same world, so the case's index spaces them 10 apart along z
        // to keep them from touching.
        o.transform().SetPosition({0, 0, static_cast<float>(&c - cases) * 10.0f});
        body->AddForce({4, 0, 0}, c.mode);
        runtime.Step(0.02);
        EXPECT_NEAR(body->velocity().x, c.expectedVelocityAfterOneStep.x, 1e-5f);
        runtime.Step(0.02);
        EXPECT_NEAR(body->velocity().x, c.expectedVelocityAfterOneStep.x, 1e-5f) << "a force lasts one step";
    }
}

TEST(RigidbodyTest, DragDividesVelocityAndSpinEveryStep) {
    Runtime runtime;
    Physics::SetGravity({0, 0, 0});
    Object& o = runtime.CreateObject("Body");
    auto* body = o.AddComponent<Rigidbody>();
    body->drag = 1.0f;
    body->angularDrag = 2.0f;
    o.AddComponent<SphereCollider>();
    body->SetVelocity({1, 0, 0});
    body->SetAngularVelocity({0, 1, 0});
    StepSeconds(runtime, 0.1);
    // Each of the five steps divides the speed by 1 + drag * 0.02: with drag 1 that leaves about
    // 0.906, with angular drag 2 about 0.822.
    EXPECT_NEAR(body->velocity().x, std::pow(1 / 1.02f, 5.0f), 1e-5f);
    EXPECT_NEAR(body->angularVelocity().y, std::pow(1 / 1.04f, 5.0f), 1e-5f);
}

TEST(RigidbodyTest, SpinIsHeldBelowMaxAngularVelocity) {
    Runtime runtime;
    Object& stick = MakeStick(runtime, "Stick", {0, 5, 0});
    auto* body = stick.GetComponent<Rigidbody>();
    body->useGravity = false;
    // Drag would pull the spin below the limit and hide the exact value the test looks for.
    body->angularDrag = 0;
    // Far more than the limit allows, so the result shows the cap and not the torque. The length
    // is compared because the spin is negative about y.
    body->AddTorque({0, -9000, 0}, ForceMode::Impulse);
    runtime.Step(0.02);
    EXPECT_NEAR(glm::length(body->angularVelocity()), 7.0f, 1e-3f);
    // Set on the live body: the next step must use the new limit in place of the 7 it started
    // with.
    body->maxAngularVelocity = 20.0f;
    body->AddTorque({0, -9000, 0}, ForceMode::Impulse);
    runtime.Step(0.02);
    EXPECT_NEAR(glm::length(body->angularVelocity()), 20.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
