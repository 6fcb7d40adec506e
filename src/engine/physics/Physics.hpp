#pragma once
// Queries and settings over the physics worlds of the running runtime's scenes.
//
//   engine::RaycastHit hit;
//   const engine::Ray ray = engine::ScreenPointToRay(eye, lens, screen, touch.position);
//   if (engine::Physics::Raycast(ray, hit) && hit.object->name == name()) OnClick();
//
// A ray cast returns the nearest hit only, so whatever stands in front hides what is behind it.
// Colliders on the "Ignore Raycast" layer (2) are left out unless the mask asks for them.
#include <limits>

#include <glm/glm.hpp>

#include "engine/core/Ray.hpp"
#include "engine/physics/RaycastHit.hpp"

namespace engine {

class Physics {
public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr int kAllLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers);
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);

    // One gravity for every scene's world; (0, -9.81, 0) unless changed.
    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& gravity);
};

}  // namespace engine
