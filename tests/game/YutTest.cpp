/*
 * Throws single sticks and whole sets on a simulated table and checks where they fly, which face
 * they end on and when they count as lying still. Most tests share one path: a StickTable builds
 * four sticks, ThrowYut gives one a target face and a launch, and stepped frames let physics, the
 * delayed corrective roll and, if needed, the settle bring that face up. Reset restarts the half
 * second during which the roll may not act, so whether a test calls it, and how long it steps
 * before throwing, decides which mechanism it sees. The last test builds a stick and its
 * controller from scene text instead.
 */
#include "game/Yut.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "StickTableFixture.hpp"
#include "engine/core/Random.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/SceneBuilder.hpp"
#include "engine/scene/SceneDocument.hpp"
#include "game/GameComponents.hpp"
#include "game/YutFaces.hpp"
#include "game/YutStickShape.hpp"
#include "game/YutThrowController.hpp"

namespace yut {
namespace {

using support::StickTable;

constexpr YutType F = YutType::Front;
constexpr YutType B = YutType::Back;

// The starting pose (front up) turned about the stick's long axis by `degrees`.
glm::quat Rolled(const Yut& y, float degrees) {
    // The turn is multiplied on the right, so it happens in the stick's own frame: local Y is the
    // long axis however originRotation lays the stick in the world.
    return y.originRotation * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

// Leaves a throw with only its small lift and the steering. With minimum and maximum both zero a
// random draw has no room, so the outcome no longer depends on the seed.
void NoImpulses(Yut& y) {
    y.horizontalRangeMin = y.horizontalRangeMax = 0;
    y.verticalRangeMin = y.verticalRangeMax = 0;
    y.rotationForce = 0;
}

// The two face tests are not opposites. At 55 degrees the front still counts, at 65 and 90 neither
// face does, and at 125 the back does, so code that treats "not front" as "back" would be wrong
// around the edge.
TEST(YutTest, FaceTestsReadWhichWayTheMarkerPoints) {
    struct Case {
        const char* name;
        float roll;
        bool front;
        bool backward;
    };
    const Case cases[] = {
        {"lying front up", 0, true, false},         {"tilted 55 degrees", 55, true, false},
        {"standing on its edge", 90, false, false}, {"tilted 65 degrees, past the edge", 65, false, false},
        {"lying back up", 180, false, true},        {"tilted 125 degrees", 125, false, true},
    };
    StickTable t;
    Yut& y = t.Yut(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pose is set and read with no frame between, so physics cannot tip the stick away
        // from the angle under test.
        y.transform().SetRotation(Rolled(y, c.roll));
        EXPECT_EQ(y.IsFront(), c.front);
        EXPECT_EQ(y.IsBackward(), c.backward);
    }
}

TEST(YutTest, ThrowPushesEachStickUpAndTowardsItsOwnCorner) {
    StickTable t;
    // Expected direction signs by stick index: sticks 0 and 1 go towards +x, 2 and 3 towards -x,
    // and z alternates, which gives each stick a corner of its own.
    const float x[4] = {+1, +1, -1, -1};
    const float z[4] = {-1, +1, -1, +1};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 before = t.Yut(i).transform().position();
        t.Yut(i).ThrowYut(F, false);
        const glm::vec3 v = t.Yut(i).rigidbody->velocity();
        SCOPED_TRACE(i);
        // Multiplying by the expected sign lets one check serve both directions: for stick 2 the
        // sign is -1, so a velocity of -0.3 gives +0.3 and passes.
        EXPECT_GT(v.x * x[i], 0.0f);
        EXPECT_GT(v.z * z[i], 0.0f);
        EXPECT_GT(v.y, 2.0f);
        EXPECT_NEAR(t.Yut(i).transform().position().y, before.y + 0.1f, 1e-5f) << "lifted by 0.1 first";
    }
}

TEST(YutTest, FallingStickIsPushedFurtherTowardsMinusX) {
    glm::vec3 velocity[2];
    for (int fall = 0; fall < 2; ++fall) {
        // Building a new table with the same seed restarts the random sequence, so both throws
        // draw the same strengths and the fall flag is the only difference between them.
        StickTable t(77);
        t.Yut(3).ThrowYut(F, fall == 1);
        velocity[fall] = t.Yut(3).rigidbody->velocity();
    }
    // The push is an impulse, so the change in speed is the push divided by the stick's mass. The
    // y and z parts must not change at all.
    EXPECT_NEAR(velocity[1].x - velocity[0].x, -Yut::kFallPush / YutTable::kStickMass, 1e-4f);
    EXPECT_FLOAT_EQ(velocity[1].y, velocity[0].y);
    EXPECT_FLOAT_EQ(velocity[1].z, velocity[0].z);
}

TEST(YutTest, CorrectiveRollWaitsHalfASecondAfterTheResetThenTurnsTheStickAndHoldsIt) {
    StickTable t;
    // Without gravity the stick never reaches the mat, so neither a landing nor the settle can
    // turn it, and any change of face comes from the roll in flight.
    engine::Physics::SetGravity(glm::vec3(0.0f));  // a flight that never ends
    Yut& y = t.Yut(0);
    NoImpulses(y);
    y.Reset();
    y.ThrowYut(B, false);
    y.rigidbody->SetVelocity({0.3f, 0, 0});  // drifting, so it never counts as lying still
    t.StepSeconds(0.44);
    EXPECT_TRUE(y.IsFront()) << "no correction before 0.5 s";
    EXPECT_LT(glm::length(y.rigidbody->angularVelocity()), 1e-3f);

    bool turned = false;
    // The frame limit turns a roll that never happens into a failed assertion rather than an
    // endless loop.
    for (int frame = 0; frame < 50 && !turned; ++frame) {
        t.Step();
        turned = y.IsBackward();
    }
    ASSERT_TRUE(turned) << "rolled about its long axis until the back is up";
    EXPECT_GT(y.time, 0.5f);
    // Reaching the face once is not enough: leftover spin would carry the stick past it again, so
    // the face and the zero spin are checked on each of the next 20 frames.
    for (int frame = 0; frame < 20; ++frame) {
        t.Step();
        ASSERT_TRUE(y.IsBackward()) << "frame " << frame;
        ASSERT_LT(glm::length(y.rigidbody->angularVelocity()), 1e-3f) << "spin held at zero, frame " << frame;
    }
}

TEST(YutTest, StickOnItsEndKeepsReceivingTheCorrectiveRoll) {
    StickTable t;
    engine::Physics::SetGravity(glm::vec3(0.0f));
    Yut& y = t.Yut(1);
    NoImpulses(y);
    // Lets the half second of waiting run out before the throw. There is no Reset afterwards, so
    // the roll acts from the throw's first frame.
    t.StepSeconds(0.6);
    // Long axis straight up: rolling about it never brings a face up.
    y.transform().SetRotation(glm::quat(1, 0, 0, 0));
    y.ThrowYut(F, false);
    y.rigidbody->SetVelocity({0.3f, 0, 0});
    for (int frame = 0; frame < 10; ++frame) {
        const glm::quat before = y.transform().rotation();
        t.Step();
        ASSERT_FALSE(y.IsFront());
        ASSERT_FALSE(y.IsBackward());
        if (frame == 0) continue;  // the first frame's roll is added after its physics step
        // Turning about −y at the spin limit: a fixed angle per step.
        glm::quat turn = y.transform().rotation() * glm::inverse(before);
        // A quaternion and its negative describe the same rotation. Choosing the one with w not
        // below zero makes the angle the short way round and gives the axis the sign the check
        // below relies on.
        if (turn.w < 0) turn = -turn;
        EXPECT_NEAR(glm::angle(turn), YutTable::kStickMaxSpin * StickTable::kStep, 0.01f) << "frame " << frame;
        EXPECT_LT(glm::axis(turn).y, -0.99f) << "frame " << frame;
    }
}

TEST(YutTest, LandingOnTheGroundEndsTheFlightHaltsTheStickAndRaisesDust) {
    StickTable t;
    Yut& y = t.Yut(2);
    y.ThrowYut(F, false);
    // Counts steps so that a stick that never lands ends the loop below and fails the assertion
    // after it.
    int frames = 0;
    while (y.isThrew && frames++ < 100) t.Step();
    ASSERT_FALSE(y.isThrew);
    EXPECT_LT(glm::length(y.rigidbody->velocity()), 1e-4f);
    EXPECT_EQ(t.pool().CountActive(Yut::kDustEffect), 1);
    engine::Object* dust = nullptr;
    // The pool is asked only for a count, so the effect's object is found through the scene by the
    // name the fixture gives it. Inactive objects are passed over, since they are not showing.
    for (engine::Object* o : t.runtime.activeScene().objects()) {
        if (o->name == "Dust" && o->activeSelf()) dust = o;
    }
    ASSERT_NE(dust, nullptr);
    EXPECT_LT(glm::distance(dust->transform().position(), y.transform().position()), 0.1f);
    // The dust stays upright in the world and does not take over the rotation of the stick that
    // raised it.
    EXPECT_EQ(dust->transform().rotation(), glm::quat(1, 0, 0, 0));
}

TEST(YutTest, TouchingAnythingButTheGroundChangesNothing) {
    StickTable t;
    engine::Object& shelf = t.runtime.CreateObject("Shelf");
    shelf.transform().SetPosition({5, 0.5f, 0});
    shelf.AddComponent<engine::BoxCollider>()->size = {1, 0.2f, 1};
    Yut& y = t.Yut(0);
    NoImpulses(y);
    y.transform().SetPosition({5, 0.75f, 0});
    y.ThrowYut(F, false);
    // The shelf's centre is at 0.5 and half its height is 0.1, so its top is at 0.6. A stick lying
    // flat has its centre half a thickness above that.
    const float onShelf = 0.6f + YutStickShape::Standard().thickness / 2;
    int frames = 0;
    while (y.transform().position().y > onShelf + 0.002f && frames++ < 50) t.Step();
    ASSERT_LT(frames, 50) << "it landed on the shelf";
    EXPECT_TRUE(y.isThrew) << "still in flight as far as the steering knows";
    t.StepSeconds(0.5);
    EXPECT_NEAR(y.transform().position().y, onShelf, 0.003f);
    EXPECT_EQ(t.pool().CountActive(Yut::kDustEffect), 0);
}

TEST(YutTest, ResetPutsTheStickBackAtRestAtItsStartingPoseWithoutDust) {
    StickTable t;
    Yut& y = t.Yut(3);
    const glm::vec3 origin = y.transform().position();
    const glm::quat rotation = y.transform().rotation();
    y.ThrowYut(B, false);
    // Stops partway through the throw, so Reset has to clear a throw's state and not merely
    // confirm a resting stick.
    t.StepSeconds(0.3);
    y.Reset();
    EXPECT_FALSE(y.isThrew);
    // The throw asked for the back, so finding the front here shows that Reset sets the target
    // again along with the pose.
    EXPECT_EQ(y.targetFace, F);
    EXPECT_EQ(y.time, 0.0f);
    EXPECT_TRUE(y.IsAtRest());
    EXPECT_LT(glm::distance(y.transform().position(), origin), 1e-6f);
    // The absolute value accepts either sign of the quaternion, as both stand for the same pose.
    EXPECT_NEAR(std::abs(glm::dot(y.transform().rotation(), rotation)), 1.0f, 1e-6f);
    EXPECT_EQ(y.rigidbody->velocity(), glm::vec3(0.0f));
    // Compared with the count right after Reset rather than with zero, because the throw itself
    // may already have raised dust.
    const int dust = t.pool().CountActive(Yut::kDustEffect);
    t.StepSeconds(0.2);
    EXPECT_EQ(t.pool().CountActive(Yut::kDustEffect), dust) << "put back on the mat, not thrown";
    EXPECT_LT(glm::distance(y.transform().position(), origin), 1e-3f);
}

// The throw as the controller makes it, right after the Reset of a new throw phase: for the first
// half second nothing steers, and a stick may land on the wrong face; it must still end on the
// server's face.
TEST(YutTest, SticksThrownWithinHalfASecondOfTheResetStillRestOnTheTargetFaces) {
    const YutResult results[] = {YutResult::YUT, YutResult::GEOL, YutResult::DO, YutResult::BACK_DO, YutResult::NAK};
    int settled = 0;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        StickTable t(seed);
        // The seed also picks the result: seed 1 gives GEOL and seed 5 gives YUT. Twelve seeds
        // over five results cover each result at least twice.
        const YutResult result = results[seed % 5];
        const YutFaces faces = YutFaces::For(result);
        for (int i = 0; i < 4; ++i) t.Yut(i).Reset();
        t.Step();
        for (int i = 0; i < 4; ++i) t.Yut(i).ThrowYut(faces.faces[i], faces.isFall[i]);
        ASSERT_TRUE(t.StepUntilAllRest()) << "seed " << seed;
        // Steps on after the sticks first lie still, to catch one that is reported at rest and
        // then tips or slides.
        t.StepSeconds(0.5);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", stick " << i);
            EXPECT_TRUE(t.Yut(i).IsAtRest());
            EXPECT_TRUE(t.Yut(i).IsTargetFaceUp());
            EXPECT_LT(glm::length(t.Yut(i).rigidbody->velocity()), 0.05f);
            // Counts sticks, not settles: a stick that needed the turn-over adds one however often
            // it settled.
            settled += t.Yut(i).SettleCount() > 0 ? 1 : 0;
        }
    }
    // With 12 seeds of 4 sticks there are 48 throws, so fewer than 12 of them may need the
    // turn-over.
    EXPECT_LT(settled, 12 * 4 / 4) << "the steering does most of the work";
}

// A nak's stick falls off the tray on the board's side but stops short of the board; the other
// three stay on the tray. Thrown with the game layout's strengths.
TEST(YutTest, NakStickRestsBesideTheTrayAndShortOfTheBoard) {
    const YutFaces faces = YutFaces::For(YutResult::NAK);
    for (std::uint32_t seed = 1; seed <= 16; ++seed) {
        StickTable t(seed);
        for (int i = 0; i < 4; ++i) {
            Yut& y = t.Yut(i);
            y.horizontalRangeMin = 0.03f;
            y.horizontalRangeMax = 0.08f;
            y.verticalRangeMin = 2.0f;
            y.verticalRangeMax = 2.5f;
            y.rotationForce = 0.05f;
            y.ThrowYut(faces.faces[i], faces.isFall[i]);
        }
        ASSERT_TRUE(t.StepUntilAllRest()) << "seed " << seed;
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", stick " << i);
            const glm::vec3 at = t.Yut(i).transform().position();
            if (faces.isFall[i]) {
                // The board lies towards -x, so the fallen stick's centre must be beyond the
                // tray's edge at minus half its width, yet not as far out as the board's gap.
                EXPECT_LT(at.x, -YutTable::kTraySize.x / 2) << "off the tray";
                EXPECT_GT(at.x, -YutTable::kBoardSideGap) << "short of the board";
            } else {
                EXPECT_LT(std::abs(at.x), YutTable::kTraySize.x / 2 + 0.01f) << "on the tray";
            }
            // The tray's size has two components, and its y is the extent along world z. The
            // fallen stick has to keep within it too.
            EXPECT_LT(std::abs(at.z), YutTable::kTraySize.y / 2);
        }
    }
}

TEST(YutTest, StickThatLandsOnTheWrongFaceBeforeTheRollMayActIsTurnedOverInAShortSettle) {
    StickTable t;
    Yut& y = t.Yut(1);
    NoImpulses(y);
    y.Reset();
    y.ThrowYut(B, false);  // lifted and dropped: on the mat, front up, 0.2 s after the Reset
    bool settling = false;
    double restAt = 0;
    for (double time = 0; time < 2.0 && !y.IsAtRest(); time += StickTable::kStep) {
        t.Step();
        settling = settling || y.IsSettling();
        if (y.IsSettling()) {
            // The turn-over must not push the stick's centre down through the mat while it is
            // rolling.
            EXPECT_GT(y.transform().position().y, 0.0f);
        }
        restAt = time;
    }
    ASSERT_TRUE(y.IsAtRest());
    EXPECT_TRUE(settling);
    EXPECT_EQ(y.SettleCount(), 1);
    EXPECT_TRUE(y.IsBackward());
    EXPECT_LT(restAt, 1.0) << "the turn-over is short";
    // Half the thickness is the height of a stick lying flat on the mat. A stick leaning or left
    // on its edge would be higher.
    EXPECT_NEAR(y.transform().position().y, YutStickShape::Standard().thickness / 2, 0.003f) << "lying flat";
    t.StepSeconds(1.0);
    EXPECT_TRUE(y.IsAtRest());
    EXPECT_TRUE(y.IsBackward());
}

TEST(YutTest, SecondThrowStartsFromWhereTheStickLies) {
    StickTable t;
    Yut& y = t.Yut(0);
    y.ThrowYut(B, false);
    ASSERT_TRUE(t.StepUntilAllRest());
    const glm::vec3 lying = y.transform().position();
    y.ThrowYut(F, false);
    // Only x and z are compared, because the throw lifts the stick in y before launching it.
    EXPECT_NEAR(y.transform().position().x, lying.x, 1e-5f);
    EXPECT_NEAR(y.transform().position().z, lying.z, 1e-5f);
    ASSERT_TRUE(t.StepUntilAllRest());
    EXPECT_TRUE(y.IsFront());
}

// A scene file describes a stick and the controller that throws it with their editor values and
// the references between them.
TEST(YutSceneFileTest, StickAndThrowControllerTakeTheirEditorFieldsAndReferences) {
    // The component types must be registered before the build, which looks them up by the names
    // used in the scene text.
    RegisterGameComponents(engine::ComponentRegistry::Shared());
    // The rotation of -90 degrees about x turns the stick's local +z upwards. UpTransform sits at
    // z 0.011, half the 0.022 thickness, so the marker is on top and the stick lies front up.
    constexpr const char* kScene = R"({"objects": [
        {"name": "YutObject", "children": [
            {"name": "Yut3", "transform": {"rotation": [-90, 0, 0]}, "components": [
                {"component": "Rigidbody", "mass": 0.8},
                {"component": "BoxCollider", "size": [0.05, 0.24, 0.022]},
                {"component": "MeshRenderer"},
                {"component": "Yut", "index": 3, "upTransform": "YutObject/Yut3/UpTransform",
                 "horizontalRangeMin": 0.1, "horizontalRangeMax": 0.3, "verticalRangeMin": 2, "verticalRangeMax": 2.5,
                 "rotationForce": 0.05, "stickRenderer": "YutObject/Yut3"}],
             "children": [{"name": "UpTransform", "transform": {"position": [0, 0, 0.011]}}]}]},
        {"name": "Thrower", "components": [
            {"component": "YutThrowController", "yutObject": "YutObject", "yuts": [null, null, null, "YutObject/Yut3"],
             "maxGauge": 80}]}]})";
    engine::Runtime runtime;
    std::string error;
    const auto document = engine::SceneDocument::Parse(kScene, "sticks.json", &error);
    ASSERT_NE(document, nullptr) << error;
    engine::SceneProblems problems;
    runtime.RunBuilder([&] { problems = engine::SceneBuilder::Build(*document, runtime.activeScene()); });
    // Each problem the builder reports becomes a failure of its own, so a misspelt field or a
    // reference that leads nowhere is named in the output.
    for (const auto& p : problems) ADD_FAILURE() << p.ToString();

    engine::Object* stick = runtime.activeScene().rootObjects()[0]->FindChild("Yut3");
    ASSERT_NE(stick, nullptr);
    const Yut* y = stick->GetComponent<Yut>();
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->index, 3);
    EXPECT_EQ(y->upTransform, &stick->FindChild("UpTransform")->transform());
    EXPECT_EQ(y->stickRenderer, stick->GetComponent<engine::MeshRenderer>());
    EXPECT_FLOAT_EQ(y->verticalRangeMax, 2.5f);
    // The scene text gives the stick no rigidbody reference, so this one has to come from the
    // stick's own object.
    EXPECT_EQ(y->rigidbody, stick->GetComponent<engine::Rigidbody>());
    EXPECT_TRUE(y->IsFront()) << "lying front up";

    const auto* thrower = runtime.activeScene().rootObjects()[1]->GetComponent<YutThrowController>();
    ASSERT_NE(thrower, nullptr);
    EXPECT_EQ(thrower->yutObject, runtime.activeScene().rootObjects()[0]);
    EXPECT_EQ(thrower->yuts[3], y);
    // A null in the list keeps its place: the first three slots stay empty and the stick remains
    // at index 3.
    EXPECT_EQ(thrower->yuts[0], nullptr);
    EXPECT_EQ(thrower->maxGauge, 80.0f);
}

}  // namespace
}  // namespace yut
