#pragma once
// A ball of `radius` around `center`; under a non-uniform scale the largest axis scales it.
#include "engine/physics/Collider.hpp"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ShapeKey Key() const override;
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    glm::vec3 LocalHalfExtents() const override;
};

}  // namespace engine
