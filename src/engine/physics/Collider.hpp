#pragma once
// The shape of an object in the physics world. While the collider is enabled and its object
// active, the shape takes part in contacts and ray casts: as part of the object's Rigidbody when
// the object has one, otherwise as a static collider that code may still move through the
// transform. Disabling the collider takes it out of the world.
//
// Only colliders on the Rigidbody's own object make up its body; the shape follows the object's
// scale. The editor fields are plain members; changes are picked up at the next physics step.
//
// A trigger is a tap target, not an obstacle: ray casts hit it as any collider, but bodies pass
// through it and it raises no contacts. It is meant for static colliders (an object without a
// Rigidbody whose colliders are all triggers); a Rigidbody's own colliders always collide.
#include <array>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/WorldBounds.hpp"

class btCollisionShape;

namespace engine {

class PhysicsBody;
class PhysicsWorld;
class Rigidbody;

class Collider : public Component, public IWorldBounds {
public:
    // The shape's centre in the object's local space.
    glm::vec3 center{0.0f};
    // Hit by ray casts only (see above).
    bool isTrigger = false;

    // The Rigidbody this collider moves with, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    // The values the shape is built from; a change rebuilds it.
    using ShapeKey = std::array<float, 8>;
    virtual ShapeKey Key() const = 0;
    // The shape at this world scale, centred on its own origin.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const = 0;
    // Half the edges of the local box around `center` that holds the shape.
    virtual glm::vec3 LocalHalfExtents() const = 0;
    // The corners of that box in world space.
    void AppendWorldCorners(std::vector<glm::vec3>& out) override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    PhysicsBody* body_ = nullptr;
};

}  // namespace engine
