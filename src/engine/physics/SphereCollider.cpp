/*
 * Builds a Bullet sphere from the radius and the object's scale.
 */
#include "engine/physics/SphereCollider.hpp"

#include <algorithm>

#include <btBulletCollisionCommon.h>

namespace engine {

Collider::ShapeKey SphereCollider::Key() const { return {center.x, center.y, center.z, radius, 0, 0, 0, 0}; }

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const glm::vec3& scale) const {
    const glm::vec3 s = glm::abs(scale);
    // Radius 0.5 under scale (1, -3, 2) gives 1.5; the minimum keeps a zero radius or scale from
    // making an empty shape.
    return std::make_unique<btSphereShape>(std::max(1e-4f, std::abs(radius) * std::max({s.x, s.y, s.z})));
}

glm::vec3 SphereCollider::LocalHalfExtents() const { return glm::vec3(radius); }

}  // namespace engine
