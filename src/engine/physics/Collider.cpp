/*
 * Joins the collider to its scene's PhysicsWorld on enabling and takes it out on disabling, going
 * back through world_ instead of looking the world up again.
 */
#include "engine/physics/Collider.hpp"

#include "engine/core/Object.hpp"
#include "engine/physics/PhysicsBody.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const { return body_ ? body_->rigidbody : nullptr; }

void Collider::OnEnable() { PhysicsWorld::Of(gameObject().scene()).Attach(*this); }

void Collider::OnDisable() {
    // A null world_ means there is nothing to detach from.
    if (world_) world_->Detach(*this);
}

void Collider::AppendWorldCorners(std::vector<glm::vec3>& out) {
    AppendBoxCorners(transform().localToWorldMatrix(), center, LocalHalfExtents(), out);
}

}  // namespace engine
