/*
 * Connects the Rigidbody component to its Bullet body. Enabling and disabling attach it to and
 * detach it from a physics world, while the other methods work on `body_`. Calls that push, spin
 * or wake go through Dynamic, so they do nothing on a body that is missing or kinematic. The pose
 * getters fall back to the transform while there is no collision object.
 */
#include "engine/physics/Rigidbody.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/PhysicsBody.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

namespace {

btVector3 ToBullet(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// The moving Bullet body behind a Rigidbody, or nullptr (not in a world, or kinematic).
btRigidBody* Dynamic(PhysicsBody* body) { return body && body->isDynamic() ? body->rigid() : nullptr; }

}  // namespace

void Rigidbody::OnEnable() { PhysicsWorld::Of(gameObject().scene()).Attach(*this); }

void Rigidbody::OnDisable() {
    // Uses the stored world instead of PhysicsWorld::Of, which would make one if the scene had
    // none.
    if (world_) world_->Detach(*this);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    btRigidBody* body = Dynamic(body_);
    if (!body) return;
    body->activate(true);  // a sleeping body ignores what it is given
    const btScalar mass = body->getMass();
    // Bullet divides forces and impulses by the mass, so the two modes that ignore mass multiply
    // by it first. With mass 2 and a vector of length 6, Impulse adds a speed of 3, while
    // VelocityChange applies 12 and adds 6.
    switch (mode) {
        case ForceMode::Force: body->applyCentralForce(ToBullet(force)); break;
        case ForceMode::Acceleration: body->applyCentralForce(ToBullet(force) * mass); break;
        case ForceMode::Impulse: body->applyCentralImpulse(ToBullet(force)); break;
        case ForceMode::VelocityChange: body->applyCentralImpulse(ToBullet(force) * mass); break;
    }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    btRigidBody* body = Dynamic(body_);
    if (!body) return;
    body->activate(true);
    switch (mode) {
        case ForceMode::Force: body->applyTorque(ToBullet(torque)); break;
        case ForceMode::Impulse: body->applyTorqueImpulse(ToBullet(torque)); break;
        // Mass and inertia ignored: the vector is the angular acceleration (or change of spin) itself.
        case ForceMode::Acceleration:
            // Adds one fixed step's worth of spin directly: an acceleration of 10 gives 10 * 0.02
            // = 0.2 radians per second.
            body->setAngularVelocity(body->getAngularVelocity() +
                                     ToBullet(torque) * static_cast<btScalar>(Runtime::kFixedDeltaTime));
            break;
        case ForceMode::VelocityChange: body->setAngularVelocity(body->getAngularVelocity() + ToBullet(torque)); break;
    }
}

glm::vec3 Rigidbody::velocity() const {
    btRigidBody* body = body_ ? body_->rigid() : nullptr;
    return body ? ToGlm(body->getLinearVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    btRigidBody* body = Dynamic(body_);
    if (!body) return;
    // Setting a zero velocity leaves a sleeping body asleep; any other value has to wake it, or it
    // would not move.
    if (velocity != glm::vec3(0.0f)) body->activate(true);
    body->setLinearVelocity(ToBullet(velocity));
}

glm::vec3 Rigidbody::angularVelocity() const {
    btRigidBody* body = body_ ? body_->rigid() : nullptr;
    return body ? ToGlm(body->getAngularVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& angularVelocity) {
    btRigidBody* body = Dynamic(body_);
    if (!body) return;
    if (angularVelocity != glm::vec3(0.0f)) body->activate(true);
    body->setAngularVelocity(ToBullet(angularVelocity));
}

glm::vec3 Rigidbody::position() const {
    if (!body_ || !body_->collisionObject) return transform().position();
    return ToGlm(body_->ObjectPose().getOrigin());
}

glm::quat Rigidbody::rotation() const {
    if (!body_ || !body_->collisionObject) return transform().rotation();
    const btQuaternion q = body_->ObjectPose().getRotation();
    // glm::quat takes w first, while Bullet keeps it last.
    return {q.w(), q.x(), q.y(), q.z()};
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* body = Dynamic(body_);
    return body && body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    btRigidBody* body = Dynamic(body_);
    if (!body) return;
    // The velocities are cleared before sleeping, so a later wake-up does not resume the old
    // motion.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    // Activating also restarts Bullet's count of how long the body has been at rest.
    if (btRigidBody* body = Dynamic(body_)) body->activate(true);
}

}  // namespace engine
