#pragma once
// The physics of one scene: a Bullet world holding a body for every object with an enabled
// Rigidbody or collider, stepped once per fixed step of the runtime (0.02 s, exactly one Bullet
// step each, so the same inputs give the same motion in the same build).
//
// In every fixed step:
//   Physics phase   bodies catch up with their components and transforms (new or changed
//                   shapes, retuned Rigidbody fields, transforms moved by code), the world steps,
//                   moving bodies write their pose back to their transforms
//   Contacts phase  pairs that started touching in that step call OnCollisionEnter of the
//                   ICollisionHandler components on both objects, in the same order every run
//
// Components reach their world through PhysicsWorld::Of(scene); it lives in the scene's services
// and goes with the scene.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/HookHandle.hpp"
#include "engine/core/Ray.hpp"
#include "engine/core/Ref.hpp"
#include "engine/physics/RaycastHit.hpp"

namespace engine {

class Collider;
class Object;
class PhysicsBody;
class Rigidbody;
class Scene;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The scene's world, made on first use.
    static PhysicsWorld& Of(Scene& scene);

    Scene& scene() const { return *scene_; }
    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& gravity);
    std::size_t bodyCount() const { return bodies_.size(); }

    // The nearest collider along the ray within maxDistance, on a layer in layerMask.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask);

    // Brings the bodies up to date with their components and transforms; runs before every step
    // and every ray cast, so a cast sees what the scene shows.
    void Sync();
    void Step();
    void RaiseContacts();

    void Attach(Collider& collider);
    void Detach(Collider& collider);
    void Attach(Rigidbody& rigidbody);
    void Detach(Rigidbody& rigidbody);

private:
    struct Bullet;
    struct Enter {
        Ref<Object> a, b;
        Ref<Collider> colliderA, colliderB;
        Ref<Rigidbody> rigidbodyA, rigidbodyB;
        glm::vec3 point;
        glm::vec3 normalOnB;  // from b towards a
    };

    PhysicsBody& BodyFor(Object& object);
    void Settle(PhysicsBody& body);          // rebuilds the body, or drops it once nothing is left on it
    void Rehome(PhysicsBody& body);          // the object moved to another scene: so does its body
    static void Release(PhysicsBody& body);  // its components forget it

    Scene* scene_;
    std::unique_ptr<Bullet> bullet_;
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;  // by id
    std::uint32_t nextId_ = 1;
    std::vector<PhysicsBody*> movedAway_;
    std::vector<Enter> enters_;
    HookHandle stepHook_;
    HookHandle contactsHook_;
};

}  // namespace engine
