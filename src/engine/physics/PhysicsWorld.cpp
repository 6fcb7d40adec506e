/*
 * Runs the Bullet simulation of one scene. Colliders and rigidbodies attach to a PhysicsBody
 * shared by their object, and Settle rebuilds or drops that body whenever its components change.
 * The Physics hook syncs transforms into Bullet, steps and writes poses back; the Contacts hook
 * then tells handlers about new touches. Ray casts run the same Sync first, so they see changes
 * made since the last step. bodies_ stays in ascending id order, because ids only grow and new
 * bodies go at the end, and ContactTracker's searches depend on that.
 */
#include "engine/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/log/Log.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/CollisionHandler.hpp"
#include "engine/physics/ContactTracker.hpp"
#include "engine/physics/PhysicsBody.hpp"
#include "engine/physics/PhysicsWorlds.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {

namespace {

constexpr std::size_t kInitialEnters = 16;
// Ray ends are clipped to the world's bounds grown by this much, so an unlimited ray stays a
// short, precise segment for Bullet.
constexpr float kBoundsSlack = 1.0f;

btVector3 ToBullet(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// The nearest hit on a layer of the mask, remembering which compound child (collider) it hit.
struct LayerRayCallback : btCollisionWorld::ClosestRayResultCallback {
    LayerRayCallback(const btVector3& from, const btVector3& to, int layerMask)
        : ClosestRayResultCallback(from, to), layerMask(layerMask) {
        // The GJK cast lands on curved surfaces (balls, capsules) to a hair; the default one is
        // off by millimetres.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        // Triggers (Collider::isTrigger) live in a group of their own that only rays look into.
        m_collisionFilterGroup = btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::SensorTrigger;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // The group filter has passed by now; this adds the engine's layer test. Masking with 31
        // keeps the shift in range, so layer 33 is read as layer 1. A mask of ~(1 << 2) turns away
        // objects on layer 2.
        const auto* body = static_cast<const PhysicsBody*>(object->getUserPointer());
        return body && (layerMask & (1 << (body->object->layer & 31))) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // Compared before the base class lowers m_closestHitFraction to this hit. A plain shape
        // comes without child info and stores -1, which ColliderAt resolves to the lone collider.
        if (result.m_hitFraction <= m_closestHitFraction) {
            child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        }
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    int layerMask;
    int child = -1;
};

// Clips the ray's [0, tExit] to a box; false when it misses the box.
bool ClipToBox(const Ray& ray, const btVector3& min, const btVector3& max, float& tEnter, float& tExit) {
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis];
        const float d = ray.direction[axis];
        // A ray parallel to this pair of faces never crosses them, so it only has to start between
        // them; dividing by d would give useless values.
        if (std::abs(d) < 1e-12f) {
            if (o < min[axis] || o > max[axis]) return false;
            continue;
        }
        // The distances at which the ray meets the two faces: from -5 with direction 1, a box from
        // -1 to 1 gives 4 and 6. A negative direction gives them in reverse, hence the swap. The
        // ray is inside the box where the spans of the three axes overlap.
        float t0 = (min[axis] - o) / d;
        float t1 = (max[axis] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        tEnter = std::max(tEnter, t0);
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) return false;
    }
    return true;
}

// Tells every collision handler on the object, disabled ones included; stops if a handler
// destroys the object on the spot.
void Notify(Object& self, const Collision& collision) {
    const Ref<Object> alive(&self);
    const auto& components = self.components();
    for (std::size_t i = 0; i < components.size() && alive; ++i) {
        Component* c = components[i].get();
        // A handler called earlier in this loop may have destroyed this component.
        if (c->IsDestroyed()) continue;
        if (auto* handler = dynamic_cast<ICollisionHandler*>(c)) handler->OnCollisionEnter(collision);
    }
}

}  // namespace

// The member order is needed: the world holds pointers to the four parts above it, so it must be
// made after them and destroyed before them.
struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    ContactTracker contacts;
};

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(&scene), bullet_(std::make_unique<Bullet>()) {
    Runtime& runtime = scene.runtime();
    // Gravity is shared by all scenes, so a world made late starts with the value in force now.
    bullet_->world.setGravity(ToBullet(runtime.services().Get<PhysicsWorlds>().gravity()));
    enters_.reserve(kInitialEnters);
    stepHook_ = runtime.AddHook(FramePhase::Physics, [this] { Step(); });
    contactsHook_ = runtime.AddHook(FramePhase::Contacts, [this] { RaiseContacts(); });
}

PhysicsWorld::~PhysicsWorld() {
    // The scene's own objects have left by now; bodies still here belong to objects that moved
    // to another scene since the last step (kept across a scene load): they follow them there,
    // unless the whole runtime is going.
    const bool runtimeGoesOn = Runtime::Current() == &scene_->runtime();
    // Rehome erases the body from bodies_, which would break a loop running over bodies_ itself.
    std::vector<PhysicsBody*> remaining;
    for (auto& body : bodies_) remaining.push_back(body.get());
    for (PhysicsBody* body : remaining) {
        if (runtimeGoesOn && &body->object->scene() != scene_) {
            Rehome(*body);
        } else {
            // Clears the components' pointers to a body about to be freed, then takes the
            // collision object out of the world before clear() deletes it.
            Release(*body);
            body->RemoveFrom(bullet_->world);
        }
    }
    bodies_.clear();
}

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    // The world is made on first use and kept as a service of the scene. It is also added to
    // PhysicsWorlds, through which Physics reaches it.
    if (auto* world = scene.services().Find<PhysicsWorld>()) return *world;
    auto world = std::make_shared<PhysicsWorld>(scene);
    scene.runtime().services().Get<PhysicsWorlds>().Add(world);
    return scene.services().Install<PhysicsWorld>(std::move(world));
}

glm::vec3 PhysicsWorld::gravity() const { return ToGlm(bullet_->world.getGravity()); }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    bullet_->world.setGravity(ToBullet(gravity));
    for (auto& body : bodies_) {
        btRigidBody* rigid = body->rigid();
        // Bodies without a btRigidBody have no gravity to set, and those with the flag have
        // useGravity off.
        if (!rigid || (rigid->getFlags() & BT_DISABLE_WORLD_GRAVITY)) continue;
        rigid->setGravity(ToBullet(gravity));
        // A sleeping body is not simulated, so without waking it would stay at rest under the new
        // gravity.
        rigid->activate(true);
    }
}

// ---- bodies -------------------------------------------------------------------------------------

void PhysicsWorld::Release(PhysicsBody& body) {
    // Unlinks the components only; the body's own lists stay as they are, and Rehome empties them
    // itself.
    if (body.rigidbody) {
        body.rigidbody->world_ = nullptr;
        body.rigidbody->body_ = nullptr;
    }
    for (Collider* c : body.colliders) {
        c->world_ = nullptr;
        c->body_ = nullptr;
    }
}

PhysicsBody& PhysicsWorld::BodyFor(Object& object) {
    // One body per object, so a collider and a Rigidbody on the same object meet in the same one.
    for (auto& body : bodies_) {
        if (body->object == &object) return *body;
    }
    bodies_.push_back(std::make_unique<PhysicsBody>(nextId_++, object));
    return *bodies_.back();
}

void PhysicsWorld::Settle(PhysicsBody& body) {
    // A body with any component left is rebuilt at once. Otherwise it is removed and freed, so
    // callers must not use the reference after Settle unless they know a component remains.
    if (body.rigidbody || !body.colliders.empty()) {
        body.Build(bullet_->world);
        return;
    }
    body.RemoveFrom(bullet_->world);
    std::erase_if(bodies_, [&](const auto& b) { return b.get() == &body; });
}

void PhysicsWorld::Attach(Collider& collider) {
    PhysicsBody& body = BodyFor(collider.gameObject());
    // Attaching a collider twice must not list it twice, or it would get two shapes.
    if (std::find(body.colliders.begin(), body.colliders.end(), &collider) == body.colliders.end()) {
        body.colliders.push_back(&collider);
    }
    collider.world_ = this;
    collider.body_ = &body;
    Settle(body);
}

void PhysicsWorld::Detach(Collider& collider) {
    PhysicsBody* body = collider.body_;
    collider.world_ = nullptr;
    collider.body_ = nullptr;
    // The collider has no body once Release has unlinked it, and there is nothing to settle then.
    if (!body) return;
    std::erase(body->colliders, &collider);
    Settle(*body);
}

void PhysicsWorld::Attach(Rigidbody& rigidbody) {
    PhysicsBody& body = BodyFor(rigidbody.gameObject());
    if (body.rigidbody && body.rigidbody != &rigidbody) {
        Log::Warning("Object '{}' has a second Rigidbody; only the first one moves it", body.object->name);
        // Returns before linking, so the body keeps its first Rigidbody and is not rebuilt.
        return;
    }
    body.rigidbody = &rigidbody;
    rigidbody.world_ = this;
    rigidbody.body_ = &body;
    Settle(body);
}

void PhysicsWorld::Detach(Rigidbody& rigidbody) {
    PhysicsBody* body = rigidbody.body_;
    rigidbody.world_ = nullptr;
    rigidbody.body_ = nullptr;
    // Only the Rigidbody that drives the body may clear it.
    if (!body || body->rigidbody != &rigidbody) return;
    body->rigidbody = nullptr;
    Settle(*body);
}

void PhysicsWorld::Rehome(PhysicsBody& body) {
    Rigidbody* rigidbody = body.rigidbody;
    // Everything needed later is copied out first: Release cuts the links the velocities are read
    // through, and Settle frees the body.
    const std::vector<Collider*> colliders = body.colliders;
    Object& object = *body.object;
    const glm::vec3 velocity = rigidbody ? rigidbody->velocity() : glm::vec3(0.0f);
    const glm::vec3 spin = rigidbody ? rigidbody->angularVelocity() : glm::vec3(0.0f);
    Release(body);
    // With no Rigidbody and no colliders left, Settle takes its erase branch.
    body.rigidbody = nullptr;
    body.colliders.clear();
    Settle(body);  // drops it

    PhysicsWorld& target = Of(object.scene());
    for (Collider* c : colliders) target.Attach(*c);
    if (rigidbody) {
        target.Attach(*rigidbody);
        // Set after Attach, because the body newly built in the target world starts at rest.
        rigidbody->SetVelocity(velocity);
        rigidbody->SetAngularVelocity(spin);
    }
}

// ---- stepping -----------------------------------------------------------------------------------

void PhysicsWorld::Sync() {
    btDiscreteDynamicsWorld& world = bullet_->world;
    movedAway_.clear();
    for (auto& owned : bodies_) {
        PhysicsBody& body = *owned;
        if (&body.object->scene() != scene_) {
            // Only noted here, since Rehome erases from bodies_ while this loop is still walking
            // it.
            movedAway_.push_back(&body);
            continue;
        }
        if (body.NeedsRebuild()) {
            // Build already applies the current tuning and pose, so the other branch's two calls
            // are not needed after it.
            body.Build(world);
        } else {
            body.Retune(world);
            body.FollowTransform(world);
        }
        // Code may have set a spin above the limit since the last step.
        body.ClampSpin();
    }
    if (movedAway_.empty()) return;
    const std::vector<PhysicsBody*> moved = std::move(movedAway_);
    movedAway_.clear();
    for (PhysicsBody* body : moved) Rehome(*body);
}

void PhysicsWorld::Step() {
    // Brings in component and transform changes first, so the step starts from what the scene
    // shows now.
    Sync();
    // maxSubSteps 0: exactly one Bullet step of the fixed length, no interpolation.
    bullet_->world.stepSimulation(static_cast<btScalar>(Runtime::kFixedDeltaTime), 0);
    for (auto& body : bodies_) {
        // Contacts and torques may push the spin past its limit during the step, so it is clamped
        // again afterwards.
        body->ClampSpin();
        body->WritePose();
    }
}

void PhysicsWorld::RaiseContacts() {
    enters_.clear();
    for (const ContactTracker::Start& s : bullet_->contacts.Update(bullet_->world, bodies_)) {
        // Child indices are turned into colliders now, while the bodies are still the ones the
        // step ran with. Once a handler runs, a body may be rebuilt or gone.
        enters_.push_back({Ref<Object>(s.a->object), Ref<Object>(s.b->object), Ref<Collider>(s.a->ColliderAt(s.childA)),
                           Ref<Collider>(s.b->ColliderAt(s.childB)), Ref<Rigidbody>(s.a->rigidbody),
                           Ref<Rigidbody>(s.b->rigidbody), ToGlm(s.point), ToGlm(s.normalOnB)});
    }
    // Handlers may enable, disable or destroy anything; only the Refs above are trusted from here.
    for (const Enter& e : enters_) {
        if (!e.a || !e.b) continue;
        // Each side gets the normal that points towards itself. For a ball a resting on a floor b,
        // the ball is given (0, 1, 0) and the floor (0, -1, 0).
        Notify(*e.a, {e.b.get(), e.colliderB.get(), e.rigidbodyB.get(), e.point, e.normalOnB});
        // Checked again because the handlers on a may have destroyed either object.
        if (!e.a || !e.b) continue;
        Notify(*e.b, {e.a.get(), e.colliderA.get(), e.rigidbodyA.get(), e.point, -e.normalOnB});
    }
    enters_.clear();
}

// ---- queries ------------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    Sync();
    // Tested after Sync, which can move the last body to another world. The negated comparison
    // also turns away a NaN distance.
    if (bodies_.empty() || ray.direction == glm::vec3(0.0f) || !(maxDistance >= 0)) return false;
    btVector3 min, max;
    bullet_->broadphase.getBroadphaseAabb(min, max);
    const btVector3 slack(kBoundsSlack, kBoundsSlack, kBoundsSlack);
    float tEnter = 0.0f;
    float tExit = maxDistance;
    // Cuts an unlimited ray down to a finite one. From x = -100 along +x, with bounds of -10 to 10
    // grown to -11 and 11, tEnter becomes 89 and tExit 111.
    if (!ClipToBox(ray, min - slack, max + slack, tEnter, tExit)) return false;

    const btVector3 from = ToBullet(ray.GetPoint(tEnter));
    const btVector3 to = ToBullet(ray.GetPoint(tExit));
    LayerRayCallback callback(from, to, layerMask);
    bullet_->world.rayTest(from, to, callback);
    if (!callback.hasHit()) return false;

    const auto* body = static_cast<const PhysicsBody*>(callback.m_collisionObject->getUserPointer());
    hit.collider = body->ColliderAt(callback.child);
    hit.rigidbody = body->rigid() ? body->rigidbody : nullptr;
    hit.object = body->object;
    hit.point = ToGlm(callback.m_hitPointWorld);
    const glm::vec3 normal = ToGlm(callback.m_hitNormalWorld);
    // A normal of zero length cannot be normalised without giving NaN, so the hit then faces back
    // along the ray.
    hit.normal = glm::length(normal) > 0.0f ? glm::normalize(normal) : -ray.direction;
    // Bullet's fraction covers only the clipped segment. Between 89 and 111 a fraction of 0.5
    // gives 89 + 0.5 · 22 = 100, measured from the ray's own origin.
    hit.distance = tEnter + callback.m_closestHitFraction * (tExit - tEnter);
    return true;
}

}  // namespace engine
