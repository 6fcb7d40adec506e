/*
 * Keeps the list of worlds and one gravity value, which SetGravity stores and passes to every live
 * world.
 */
#include "engine/physics/PhysicsWorlds.hpp"

#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

void PhysicsWorlds::Add(const std::shared_ptr<PhysicsWorld>& world) { worlds_.push_back(world); }

void PhysicsWorlds::SetGravity(const glm::vec3& gravity) {
    gravity_ = gravity;
    ForEach([&](PhysicsWorld& world) { world.SetGravity(gravity); });
}

}  // namespace engine
