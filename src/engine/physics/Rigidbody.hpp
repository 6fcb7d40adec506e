#pragma once
// Puts its object under the physics world's control: after every physics step the object's
// transform takes the body's pose; a transform moved by code moves (teleports) the body before
// the next step, keeping its velocities. A kinematic body is moved by code only (through the
// transform) and pushes dynamic bodies out of its way.
//
//   auto* body = stick.AddComponent<engine::Rigidbody>();
//   stick.AddComponent<engine::BoxCollider>()->size = {0.2f, 0.05f, 1.0f};
//   body->AddForce({1, 6, -1}, engine::ForceMode::Impulse);
//   body->AddTorque({30, 10, 0}, engine::ForceMode::Impulse);
//
// The body is in the world while this component is enabled and its object active; its shape is
// made of the enabled colliders on the same object. The editor fields are plain members; changes
// are picked up at the next physics step.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.hpp"
#include "engine/physics/ForceMode.hpp"

namespace engine {

class PhysicsBody;
class PhysicsWorld;

class Rigidbody : public Component {
public:
    float mass = 1.0f;
    float drag = 0.0f;          // linear velocity loss per second: v ← v / (1 + drag·dt) each step
    float angularDrag = 0.05f;  // the same for the spin
    bool useGravity = true;
    bool isKinematic = false;
    // The spin is held below this (radians per second), which keeps contacts reliable.
    float maxAngularVelocity = 7.0f;

    // Impulse and VelocityChange act at once; Force and Acceleration during the next step. A body
    // that is not in the world (disabled, inactive) or kinematic ignores them.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const glm::vec3& angularVelocity);

    // The body's own pose (equal to the transform's right after a step).
    glm::vec3 position() const;
    glm::quat rotation() const;

    // A body at rest for a while sleeps until something touches it or code moves or pushes it.
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    PhysicsBody* body_ = nullptr;
};

}  // namespace engine
