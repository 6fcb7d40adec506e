/*
 * Answers ray casts by asking each live physics world of the current runtime and keeping the
 * closest hit overall; gravity calls go straight to the shared PhysicsWorlds service.
 */
#include "engine/physics/Physics.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/PhysicsWorlds.hpp"

namespace engine {

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    Runtime* runtime = Runtime::Current();
    if (!runtime) return false;
    bool found = false;
    runtime->services().Get<PhysicsWorlds>().ForEach([&](PhysicsWorld& world) {
        RaycastHit candidate;
        // `found` lets the first hit through whatever distance the caller's `hit` came in with. On
        // equal distances the older world wins, and a complete miss leaves `hit` untouched.
        if (world.Raycast(ray, candidate, maxDistance, layerMask) && (!found || candidate.distance < hit.distance)) {
            hit = candidate;
            found = true;
        }
    });
    return found;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    RaycastHit ignored;
    return Raycast(ray, ignored, maxDistance, layerMask);
}

glm::vec3 Physics::gravity() { return Service<PhysicsWorlds>().gravity(); }

void Physics::SetGravity(const glm::vec3& gravity) { Service<PhysicsWorlds>().SetGravity(gravity); }

}  // namespace engine
