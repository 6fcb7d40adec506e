#pragma once
// A capsule around `center`: `height` end to end (caps included) along the local axis `direction`
// (0 x, 1 y, 2 z), `radius` across it. A height below twice the radius makes it a ball.
#include "engine/physics/Collider.hpp"

namespace engine {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    ShapeKey Key() const override;
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    glm::vec3 LocalHalfExtents() const override;
};

}  // namespace engine
