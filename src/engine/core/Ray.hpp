#pragma once
// A half-line in world space: what a tap on the screen becomes before it is cast into the physics
// world (see CameraMath.hpp and physics/Physics.hpp).
#include <glm/glm.hpp>

namespace engine {

struct Ray {
    Ray() = default;
    // The direction is normalized; a zero direction stays zero (such a ray hits nothing).
    Ray(const glm::vec3& origin, const glm::vec3& direction)
        : origin(origin), direction(glm::length(direction) > 0.0f ? glm::normalize(direction) : direction) {}

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }

    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

}  // namespace engine
