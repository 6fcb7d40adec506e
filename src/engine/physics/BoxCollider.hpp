#pragma once
// A box of `size` (full edge lengths, local space) around `center`.
#include "engine/physics/Collider.hpp"

namespace engine {

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};

    ShapeKey Key() const override;
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    glm::vec3 LocalHalfExtents() const override;
};

}  // namespace engine
