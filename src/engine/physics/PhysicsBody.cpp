/*
 * Builds and maintains the Bullet object that stands for one engine object. Build makes shapes and
 * body from the live components and records what it used in the built* fields; NeedsRebuild and
 * Retune later compare the live values with that record. Poses travel both ways: FollowTransform
 * takes a transform changed by code into Bullet, and WritePose takes a simulated pose back. The
 * two share seenVersion, which keeps a pose written by the simulation from being read back as a
 * teleport.
 */
#include "engine/physics/PhysicsBody.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {

namespace {

// Bullet treats a mass of 0 as immovable, so a dynamic body must stay above it.
constexpr float kMinMass = 1e-7f;

// A static object whose colliders are all triggers sits in a broadphase group that no body
// collides with; ray casts look in every group (PhysicsWorld).
bool AllTriggers(const std::vector<Collider*>& colliders) {
    // The empty check is needed because all_of is true for an empty list.
    return !colliders.empty() &&
           std::all_of(colliders.begin(), colliders.end(), [](const Collider* c) { return c->isTrigger; });
}

// Scale is left out here, since the shapes are built with it already applied.
btTransform PoseOf(const Transform& t) {
    const glm::vec3 p = t.position();
    const glm::quat q = glm::normalize(t.rotation());
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
}

// Our drag divides the velocity by (1 + drag·dt) every step; Bullet multiplies it by
// (1 - damping)^dt. Both fixed at the physics step, the two agree exactly.
btScalar BulletDamping(float drag) {
    // Written as a negation so that NaN ends here too, along with zero and negative drag.
    if (!(drag > 0.0f)) return 0;
    const double dt = Runtime::kFixedDeltaTime;
    // With drag 1 and a dt of 0.02, perStep is 1 / 1.02 = 0.9804 and the damping is 1 - 0.9804^50
    // = 0.6285. Bullet's (1 - 0.6285)^0.02 then gives 0.9804 again.
    const double perStep = 1.0 / (1.0 + drag * dt);
    return static_cast<btScalar>(1.0 - std::pow(perStep, 1.0 / dt));
}

}  // namespace

// The collision object points at the shapes, yet member order alone would destroy it after them,
// so it is released first. It must have left its world by then.
PhysicsBody::~PhysicsBody() { collisionObject.reset(); }

btTransform PhysicsBody::BodyPose(const Transform& t) const { return PoseOf(t) * centerOffset_; }

btTransform PhysicsBody::ObjectPose() const { return collisionObject->getWorldTransform() * centerOffset_.inverse(); }

// Answers for the body as it was built; a changed isKinematic counts only after the next Build.
bool PhysicsBody::isDynamic() const { return builtRigid_ && !builtKinematic_; }

PhysicsBody::Tuning PhysicsBody::WantedTuning() const {
    if (!rigidbody) return {};
    return {rigidbody->mass, rigidbody->drag, rigidbody->angularDrag, rigidbody->maxAngularVelocity,
            rigidbody->useGravity};
}

void PhysicsBody::Build(btDiscreteDynamicsWorld& world) {
    btVector3 linear(0, 0, 0);
    btVector3 angular(0, 0, 0);
    // Read before the old body is dropped, as the velocities live only in it.
    const bool keepMotion = isDynamic() && rigid();
    if (keepMotion) {
        linear = rigid()->getLinearVelocity();
        angular = rigid()->getAngularVelocity();
    }
    // The order matters: the world lets go of the object before it is freed, and the object goes
    // before the shapes it points to.
    RemoveFrom(world);
    collisionObject.reset();
    compound_.reset();
    shapes_.clear();

    const Transform& t = object->transform();
    builtScale_ = t.lossyScale();
    compound_ = std::make_unique<btCompoundShape>(false, static_cast<int>(colliders.size()));
    builtColliders_ = colliders;
    builtKeys_.clear();
    for (Collider* c : colliders) {
        auto shape = c->CreateShape(builtScale_);
        // The child transform carries no scale, so the centre is scaled by hand. A centre of (0,
        // 1, 0) at scale 2 sits 2 units above the object's origin.
        const glm::vec3 offset = c->center * builtScale_;
        btTransform local;
        local.setIdentity();
        local.setOrigin(btVector3(offset.x, offset.y, offset.z));
        compound_->addChildShape(local, shape.get());
        shapes_.push_back(std::move(shape));
        builtKeys_.push_back(c->Key());
    }

    // A lone collider is the body's shape itself, its centre the body's origin (and centre of
    // mass): Bullet's algorithms for plain shapes are quicker and keep their contacts better.
    btCollisionShape* shape = compound_.get();
    centerOffset_.setIdentity();
    if (shapes_.size() == 1) {
        shape = shapes_.front().get();
        // The lone shape has no child transform to hold its offset, so the whole body is shifted
        // by it and ObjectPose takes the shift out again.
        centerOffset_ = compound_->getChildTransform(0);
    }
    // Must follow the choice of centerOffset_, which BodyPose multiplies in.
    const btTransform pose = BodyPose(t);
    builtRigid_ = rigidbody != nullptr;
    builtKinematic_ = rigidbody && rigidbody->isKinematic;
    builtTrigger_ = !builtRigid_ && AllTriggers(colliders);
    if (builtRigid_) {
        // The tiny mass makes Bullet file the body as dynamic when it is added; ApplyTuning sets
        // the real mass afterwards.
        btRigidBody::btRigidBodyConstructionInfo info(builtKinematic_ ? 0 : kMinMass, nullptr, shape);
        info.m_startWorldTransform = pose;
        auto body = std::make_unique<btRigidBody>(info);
        if (builtKinematic_) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // A sleeping kinematic body would stop getting a velocity from its moves.
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        body->setUserPointer(this);
        world.addRigidBody(body.get());
        // Comes after addRigidBody, which gives a dynamic body the world's gravity; tuning then
        // has the last word when useGravity is off.
        ApplyTuning(*body, WantedTuning(), world);
        if (keepMotion && !builtKinematic_) {
            body->setLinearVelocity(linear);
            body->setAngularVelocity(angular);
        }
        collisionObject = std::move(body);
    } else {
        auto fixed = std::make_unique<btCollisionObject>();  // static by default
        fixed->setCollisionShape(shape);
        fixed->setWorldTransform(pose);
        fixed->setUserPointer(this);
        if (builtTrigger_) {
            world.addCollisionObject(fixed.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::SensorTrigger);
        } else {
            // Static objects skip one another, as two things that never move need no contacts.
            world.addCollisionObject(fixed.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        }
        collisionObject = std::move(fixed);
    }
    // The pose just used counts as seen, so the next FollowTransform does not take it for a move.
    seenVersion = t.worldVersion();
    awake_ = true;
}

void PhysicsBody::ApplyTuning(btRigidBody& body, const Tuning& tuning, btDiscreteDynamicsWorld& world) {
    tuning_ = tuning;
    // A kinematic body keeps the mass of 0 it was built with.
    if (!builtKinematic_) {
        const btScalar mass = std::max(tuning.mass, kMinMass);
        btVector3 inertia(0, 0, 0);
        if (shapes_.empty()) {
            // A ball's inertia is 2/5 · m · r², and with r = 0.5 that is 0.1 · m. Without
            // colliders there is no shape to work it out from.
            inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // as a ball of radius 0.5
        } else if (shapes_.size() == 1) {
            shapes_.front()->calculateLocalInertia(mass, inertia);  // exact for a lone box or ball
        } else {
            compound_->calculateLocalInertia(mass, inertia);
        }
        body.setMassProps(mass, inertia);
        body.updateInertiaTensor();
    }
    body.setDamping(BulletDamping(tuning.drag), BulletDamping(tuning.angularDrag));
    if (tuning.useGravity) {
        // The flag is also what PhysicsWorld::SetGravity reads to pass over bodies that opted out.
        // The gravity is set after the mass because Bullet stores it as a force.
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(world.getGravity());
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsBody::RemoveFrom(btDiscreteDynamicsWorld& world) {
    // An object has a broadphase handle only while it is in a world, so a repeated call does
    // nothing.
    if (!collisionObject || !collisionObject->getBroadphaseHandle()) return;
    if (btRigidBody* body = rigid()) {
        world.removeRigidBody(body);
    } else {
        world.removeCollisionObject(collisionObject.get());
    }
}

bool PhysicsBody::NeedsRebuild() const {
    if (builtRigid_ != (rigidbody != nullptr)) return true;
    if (rigidbody && rigidbody->isKinematic != builtKinematic_) return true;
    // Must come before the key loop: equal lists guarantee that builtKeys_ has an entry for each
    // index.
    if (colliders != builtColliders_) return true;
    if (!rigidbody && AllTriggers(colliders) != builtTrigger_) return true;
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        if (colliders[i]->Key() != builtKeys_[i]) return true;
    }
    const Transform& t = object->transform();
    // A move alone also changes the version, so the scale is compared as well; only a new scale
    // calls for new shapes.
    return t.worldVersion() != seenVersion && t.lossyScale() != builtScale_;
}

void PhysicsBody::Retune(btDiscreteDynamicsWorld& world) {
    btRigidBody* body = rigid();
    if (!body) return;
    const Tuning wanted = WantedTuning();
    if (wanted == tuning_) return;
    ApplyTuning(*body, wanted, world);
}

void PhysicsBody::FollowTransform(btDiscreteDynamicsWorld& world) {
    const Transform& t = object->transform();
    const std::uint64_t version = t.worldVersion();
    if (version == seenVersion) return;
    seenVersion = version;
    const btTransform pose = BodyPose(t);
    collisionObject->setWorldTransform(pose);
    if (builtKinematic_) return;  // Bullet turns the move into the body's velocity for this step
    if (isDynamic()) {
        // Moving the interpolation pose along makes this a jump. Left behind, as for a kinematic
        // body, the difference would read as motion.
        collisionObject->setInterpolationWorldTransform(pose);
        collisionObject->activate(true);
        // Contacts cached at the old place mean nothing at the new one.
        world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(collisionObject->getBroadphaseHandle(),
                                                                              world.getDispatcher());
        awake_ = true;
    }
    // Refreshes the broadphase bounds now, so that a ray cast before the next step finds the
    // object at its new place.
    world.updateSingleAabb(collisionObject.get());
}

void PhysicsBody::WritePose() {
    if (!isDynamic()) return;
    btRigidBody* body = rigid();
    const bool awake = body->isActive();
    // The step in which a body falls asleep still gets one write, so the transform ends on the
    // final pose.
    if (!awake && !awake_) return;  // asleep since the last write: nothing moved
    awake_ = awake;
    const btTransform pose = ObjectPose();
    const btVector3& p = pose.getOrigin();
    const btQuaternion q = pose.getRotation();
    Transform& t = object->transform();
    t.SetPosition({p.x(), p.y(), p.z()});
    t.SetRotation(glm::quat(q.w(), q.x(), q.y(), q.z()));
    // Without this the next FollowTransform would take the simulation's own write for a teleport
    // and throw away the cached contacts.
    seenVersion = t.worldVersion();
}

void PhysicsBody::ClampSpin() {
    if (!isDynamic()) return;
    btRigidBody* body = rigid();
    const btScalar limit = std::max(0.0f, tuning_.maxAngularVelocity);
    const btVector3& spin = body->getAngularVelocity();
    const btScalar speed = spin.length();
    // Scales the length and keeps the axis: a spin of 14 under a limit of 7 is multiplied by 0.5.
    // A negative limit counts as 0 and stops the spin.
    if (speed > limit) body->setAngularVelocity(speed > 0 ? spin * (limit / speed) : spin);
}

Collider* PhysicsBody::ColliderAt(int childIndex) const {
    // Looks in the built list, since child indices refer to the shapes as built. A lone collider
    // has no child index of its own, so an index out of range, such as -1, falls through to it;
    // with several colliders it gives nullptr.
    if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < builtColliders_.size()) {
        return builtColliders_[static_cast<std::size_t>(childIndex)];
    }
    return builtColliders_.size() == 1 ? builtColliders_.front() : nullptr;
}

}  // namespace engine
