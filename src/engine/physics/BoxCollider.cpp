#include "engine/physics/BoxCollider.hpp"

#include <algorithm>

#include <btBulletCollisionCommon.h>

namespace engine {

namespace {
constexpr float kMinHalfExtent = 1e-4f;
// Bullet rounds a box's corners by its margin; a thin box (a yut stick) needs a thinner one.
constexpr float kDefaultMargin = 0.04f;
constexpr float kMarginShare = 0.2f;
}  // namespace

Collider::ShapeKey BoxCollider::Key() const { return {center.x, center.y, center.z, size.x, size.y, size.z, 0, 0}; }

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const glm::vec3& scale) const {
    const glm::vec3 half = glm::max(glm::abs(size * scale) * 0.5f, glm::vec3(kMinHalfExtent));
    auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    box->setMargin(std::min(kDefaultMargin, kMarginShare * std::min({half.x, half.y, half.z})));
    return box;
}

glm::vec3 BoxCollider::LocalHalfExtents() const { return glm::abs(size) * 0.5f; }

}  // namespace engine
