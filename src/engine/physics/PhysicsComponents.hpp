#pragma once
// The physics backend's component types for scene files (bodies and colliders).
namespace engine {

class ComponentRegistry;

void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
