#pragma once
// The nearest thing a ray met (Physics::Raycast).
#include <glm/glm.hpp>

namespace engine {

class Collider;
class Object;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // nullptr for a static collider
    Object* object = nullptr;        // the collider's object
    glm::vec3 point{0.0f};           // world space
    glm::vec3 normal{0.0f};          // the surface normal at the point
    float distance = 0.0f;           // from the ray's origin
};

}  // namespace engine
