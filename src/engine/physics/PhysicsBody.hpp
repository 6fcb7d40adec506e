#pragma once
// The Bullet side of one object in a physics world (internal to the physics backend): its
// collision object (a btRigidBody when the object has a Rigidbody) with a compound of the
// object's enabled colliders, and what it was built from, so the world can tell when to rebuild,
// retune or teleport it. The collision object's user pointer leads back here.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

#include "engine/physics/Collider.hpp"

namespace engine {
class Transform;
}

namespace engine {

class Object;
class Rigidbody;

class PhysicsBody {
public:
    PhysicsBody(std::uint32_t id, Object& object) : id(id), object(&object) {}
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    // The editor values of the Rigidbody that the Bullet body carries now.
    struct Tuning {
        float mass = 0, drag = 0, angularDrag = 0, maxAngularVelocity = 0;
        bool useGravity = true;
        friend bool operator==(const Tuning&, const Tuning&) = default;
    };

    // (Re)makes the Bullet objects from the live components and puts them into the world at the
    // transform's pose; a dynamic body keeps its velocities across a rebuild.
    void Build(btDiscreteDynamicsWorld& world);
    void RemoveFrom(btDiscreteDynamicsWorld& world);

    // True when the shapes, the scale or the kinematic flag no longer match what was built.
    bool NeedsRebuild() const;
    // Applies changed Rigidbody values that need no rebuild (mass, drag, gravity).
    void Retune(btDiscreteDynamicsWorld& world);
    // The transform moved by code: the body follows (a teleport, or a kinematic move).
    void FollowTransform(btDiscreteDynamicsWorld& world);
    // After a step: a moving dynamic body writes its pose to the transform.
    void WritePose();
    void ClampSpin();

    // The object's pose as the body has it (the body's own origin sits at a lone collider's centre).
    btTransform ObjectPose() const;

    btRigidBody* rigid() const { return btRigidBody::upcast(collisionObject.get()); }
    bool isDynamic() const;
    // Several colliders (or none) make a compound shape; one collider is the shape itself.
    bool isCompound() const { return builtColliders_.size() != 1; }
    // The collider behind a compound child index (a contact or ray hit), or nullptr.
    Collider* ColliderAt(int childIndex) const;

    const std::uint32_t id;  // creation order in the world: orders contacts the same way every run
    Object* const object;
    Rigidbody* rigidbody = nullptr;    // the object's live Rigidbody, nullptr: static
    std::vector<Collider*> colliders;  // the object's live colliders, in the order they came

    std::unique_ptr<btCollisionObject> collisionObject;
    std::uint64_t seenVersion = 0;  // the transform's worldVersion last matched

private:
    btTransform BodyPose(const Transform& t) const;
    Tuning WantedTuning() const;
    void ApplyTuning(btRigidBody& body, const Tuning& tuning, btDiscreteDynamicsWorld& world);

    std::unique_ptr<btCompoundShape> compound_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<Collider*> builtColliders_;  // compound child i is builtColliders_[i]
    std::vector<Collider::ShapeKey> builtKeys_;
    glm::vec3 builtScale_{1.0f};
    btTransform centerOffset_ = btTransform::getIdentity();  // body pose = object pose · offset
    bool builtKinematic_ = false;
    bool builtRigid_ = false;
    bool builtTrigger_ = false;
    Tuning tuning_;
    bool awake_ = true;  // the body was moving at the last WritePose
};

}  // namespace engine
