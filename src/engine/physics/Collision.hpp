#pragma once
// What a start-of-contact tells each of the two objects: the other side and where they met.
#include <glm/glm.hpp>

namespace engine {

class Collider;
class Object;
class Rigidbody;

struct Collision {
    Object* other = nullptr;         // the other object
    Collider* collider = nullptr;    // the other object's collider that was touched
    Rigidbody* rigidbody = nullptr;  // the other object's body, nullptr for a static collider
    glm::vec3 point{0.0f};           // the deepest contact point, in world space
    glm::vec3 normal{0.0f};          // unit normal at the contact, pointing from the other object to this one
};

}  // namespace engine
