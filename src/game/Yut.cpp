#include "game/Yut.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/log/Log.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/pool/EffectPool.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "game/YutStickShape.hpp"

namespace yut {

namespace {

constexpr float kFaceThreshold = 0.5f;
constexpr float kSteerAfter = 0.5f;  // seconds after Reset before the corrective roll may act
constexpr float kCorrectiveTorque = 9000.0f;
constexpr float kThrowLift = 0.1f;  // world units

// A stick lies still once it moved slower than this for kStillTime.
constexpr float kStillSpeed = 0.05f;  // m/s
constexpr float kStillSpin = 0.5f;    // rad/s
constexpr float kStillTime = 0.1f;
constexpr float kKnockSpeed = 0.2f;  // m/s: a resting stick moved faster than this was knocked
// A throw that is still not over by then (a stick jammed against another) is ended by a settle.
constexpr float kGiveUpAfter = 2.5f;
// The turn-over of a stick that came to rest on the wrong face.
constexpr float kSettleTime = 0.3f;
constexpr float kSettleLift = 0.06f;

const glm::vec3 kUp{0.0f, 1.0f, 0.0f};

}  // namespace

void Yut::Awake() {
    rigidbody = gameObject().GetComponent<engine::Rigidbody>();
    if (!rigidbody) engine::Log::Error("Yut {}: the object {} carries no Rigidbody", index, gameObject().name);
    originPosition = transform().position();
    originRotation = transform().rotation();
    // A layout that names no mesh gets the stick's own shape: flat front, rounded back, grain.
    if (auto* look = dynamic_cast<engine::MeshRenderer*>(stickRenderer); look && !look->mesh)
        look->mesh = YutStickShape::Standard().MakeMesh(index == YutStickShape::kBackDoStick);
}

void Yut::Start() { steering_ = true; }

float Yut::FaceHeight() const {
    if (!upTransform) return 0.0f;
    const glm::vec3 d = upTransform->position() - transform().position();
    const float length = glm::length(d);
    return length > 0.0f ? d.y / length : 0.0f;
}

bool Yut::IsFront() const { return FaceHeight() > kFaceThreshold; }
bool Yut::IsBackward() const { return FaceHeight() < -kFaceThreshold; }
bool Yut::IsTargetFaceUp() const { return targetFace == YutType::Back ? IsBackward() : IsFront(); }

void Yut::Update() {
    const auto dt = static_cast<float>(engine::Time::deltaTime());
    time += dt;
    if (!steering_ || !rigidbody) return;
    if (settle_.active) {
        AdvanceSettle(dt);
        return;
    }
    if (resting_) {
        // Knocked by another stick after coming to rest: watch it again until it lies still.
        if (!thrown_ || (glm::length(rigidbody->velocity()) < kKnockSpeed && IsTargetFaceUp())) return;
        resting_ = false;
        stillFor_ = 0.0f;
    }
    sinceThrow_ += dt;
    // The velocities as the physics step left them, before this frame's steering changes them.
    WatchForRest(dt);
    if (!resting_ && !settle_.active) Steer();
}

void Yut::Steer() {
    const bool faceUp = IsTargetFaceUp();
    if (isThrew && faceUp) rigidbody->SetAngularVelocity(glm::vec3(0.0f));
    // The corrective roll outlives the flight for a stick that stands on its edge on the mat, and
    // topples it; one lying on the wrong face cannot roll over against the mat and waits for the
    // settle instead.
    const bool wrongFaceUp = targetFace == YutType::Back ? IsFront() : IsBackward();
    if (time > kSteerAfter && !faceUp && (isThrew || !wrongFaceUp)) {
        rigidbody->AddTorque(-transform().up() * kCorrectiveTorque, engine::ForceMode::Impulse);
    }
}

void Yut::WatchForRest(float dt) {
    const bool still =
        glm::length(rigidbody->velocity()) < kStillSpeed && glm::length(rigidbody->angularVelocity()) < kStillSpin;
    stillFor_ = still ? stillFor_ + dt : 0.0f;
    const bool givenUp = sinceThrow_ > kGiveUpAfter;
    if (stillFor_ < kStillTime && !givenUp) return;
    if (IsTargetFaceUp()) {
        resting_ = true;
        isThrew = false;
        return;
    }
    StartSettle();
}

glm::quat Yut::FlatRotation(YutType face) const {
    // The stick keeps its heading: its long axis laid flat, the wanted face straight up or down.
    glm::vec3 along = transform().up();
    along.y = 0.0f;
    if (glm::length(along) < 1e-4f) along = originRotation * glm::vec3(0.0f, 1.0f, 0.0f);
    along = glm::normalize(along);
    glm::vec3 faceLocal = upTransform ? transform().InverseTransformPoint(upTransform->position()) : glm::vec3(0, 0, 1);
    faceLocal.y = 0.0f;
    if (glm::length(faceLocal) < 1e-6f) faceLocal = {0.0f, 0.0f, 1.0f};
    faceLocal = glm::normalize(faceLocal);
    const glm::vec3 sideLocal = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), faceLocal);
    const glm::vec3 faceWorld = face == YutType::Front ? kUp : -kUp;
    const glm::vec3 sideWorld = glm::cross(along, faceWorld);
    const glm::mat3 local(sideLocal, glm::vec3(0.0f, 1.0f, 0.0f), faceLocal);
    const glm::mat3 world(sideWorld, along, faceWorld);
    return glm::normalize(glm::quat_cast(world * glm::transpose(local)));
}

void Yut::StartSettle() {
    ++settles_;
    settle_.active = true;
    settle_.elapsed = 0.0f;
    settle_.fromPosition = transform().position();
    settle_.fromRotation = transform().rotation();
    settle_.toPosition = settle_.fromPosition;
    settle_.toRotation = FlatRotation(targetFace);
    Halt();
    rigidbody->isKinematic = true;
}

void Yut::AdvanceSettle(float dt) {
    settle_.elapsed += dt;
    const float s = std::min(1.0f, settle_.elapsed / kSettleTime);
    const float eased = s * s * (3.0f - 2.0f * s);
    const glm::vec3 lift = kUp * (kSettleLift * std::sin(static_cast<float>(M_PI) * s));
    transform().SetPosition(glm::mix(settle_.fromPosition, settle_.toPosition, eased) + lift);
    transform().SetRotation(glm::slerp(settle_.fromRotation, settle_.toRotation, eased));
    if (s >= 1.0f) EndSettle();
}

void Yut::EndSettle() {
    settle_.active = false;
    rigidbody->isKinematic = false;
    // The body becomes dynamic again at the next step; what it is given before then must reach it.
    engine::PhysicsWorld::Of(gameObject().scene()).Sync();
    Halt();
    stillFor_ = 0.0f;
}

void Yut::Halt() {
    rigidbody->SetVelocity(glm::vec3(0.0f));
    rigidbody->SetAngularVelocity(glm::vec3(0.0f));
}

void Yut::ThrowYut(YutType face, bool isFall) {
    if (!rigidbody) return;
    if (settle_.active) EndSettle();
    isThrew = true;
    targetFace = face;
    thrown_ = true;
    resting_ = false;
    stillFor_ = 0.0f;
    sinceThrow_ = 0.0f;
    settles_ = 0;
    transform().SetPosition(transform().position() + kUp * kThrowLift);

    float h1 = engine::Random::Range(horizontalRangeMin, horizontalRangeMax) * (index < 2 ? 1.0f : -1.0f);
    const float v = engine::Random::Range(verticalRangeMin, verticalRangeMax);
    const float h2 = engine::Random::Range(horizontalRangeMin, horizontalRangeMax) * (index % 2 == 1 ? 1.0f : -1.0f);
    if (isFall) h1 -= kFallPush;
    rigidbody->AddForce({h1, v, h2}, engine::ForceMode::Impulse);
    const float rx = engine::Random::Range(-rotationForce, rotationForce);
    const float ry = engine::Random::Range(-rotationForce, rotationForce);
    rigidbody->AddTorque({rx, ry, 0.0f}, engine::ForceMode::Impulse);
}

void Yut::Reset() {
    if (settle_.active) EndSettle();
    isThrew = false;
    targetFace = YutType::Front;
    time = 0.0f;
    thrown_ = false;
    resting_ = true;
    sinceThrow_ = 0.0f;
    stillFor_ = 0.0f;
    settles_ = 0;
    if (stickRenderer) stickRenderer->SetEnabled(true);
    transform().SetPosition(originPosition);
    transform().SetRotation(originRotation);
    if (rigidbody) Halt();
}

void Yut::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.other || !collision.other->CompareTag(kGroundTag)) return;
    isThrew = false;
    // A stick put back on the table by Reset touches the ground anew; only a throw raises dust.
    if (!resting_) engine::EffectPool::Current().Spawn(kDustEffect, transform().position());
    if (rigidbody) Halt();
}

}  // namespace yut

YUT_COMPONENT(yut::Yut, index, upTransform, horizontalRangeMin, horizontalRangeMax, verticalRangeMin, verticalRangeMax,
              rotationForce, stickRenderer);
