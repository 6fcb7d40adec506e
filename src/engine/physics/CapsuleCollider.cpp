/*
 * Builds a Bullet capsule from radius, height and direction at the object's scale, and gives the
 * half extents of its unscaled box.
 */
#include "engine/physics/CapsuleCollider.hpp"

#include <algorithm>

#include <btBulletCollisionCommon.h>

namespace engine {

Collider::ShapeKey CapsuleCollider::Key() const {
    return {center.x, center.y, center.z, radius, height, static_cast<float>(direction), 0, 0};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const glm::vec3& scale) const {
    const int axis = std::clamp(direction, 0, 2);
    const glm::vec3 s = glm::abs(scale);
    // A capsule is round across its axis, so the larger of the two cross scales applies. Radius
    // 0.5, height 2 along y at scale (1, 2, 3) gives r = 1.5 and a straight part of 4 - 3 = 1.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = std::max(1e-4f, std::abs(radius) * across);
    // Bullet measures the straight part between the two cap centres.
    const float straight = std::max(0.0f, std::abs(height) * s[axis] - 2.0f * r);
    switch (axis) {
        case 0: return std::make_unique<btCapsuleShapeX>(r, straight);
        case 2: return std::make_unique<btCapsuleShapeZ>(r, straight);
        default: return std::make_unique<btCapsuleShape>(r, straight);
    }
}

glm::vec3 CapsuleCollider::LocalHalfExtents() const {
    glm::vec3 half(radius);
    if (direction >= 0 && direction < 3) half[direction] = std::max(radius, height * 0.5f);
    return half;
}

}  // namespace engine
