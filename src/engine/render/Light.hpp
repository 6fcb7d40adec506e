#pragma once
// A directional light: lights the faces of meshes by how squarely they face the light travelling
// along its object's forward axis. The first active light of the running scenes is the one used;
// without one, meshes are lit from above and in front.
//
//   auto& sun = runtime.CreateObject("Light");
//   sun.transform().SetLocalEulerAngles({50, -30, 0});
//   sun.AddComponent<engine::Light>()->intensity = 1.1f;
#include <glm/glm.hpp>

#include "engine/core/Component.hpp"

namespace engine {

class Light : public Component {
public:
    glm::vec4 color{1.0f};
    float intensity = 1.0f;
};

// The lighting a render pass uses: one directional light and an ambient term.
struct SceneLight {
    glm::vec3 direction = glm::normalize(glm::vec3(0.3f, -1.0f, 0.6f));  // the way the light travels
    glm::vec3 color{1.0f};
    glm::vec3 ambient{0.4f};

    // The factor a face with this world normal is lit by (each channel clamped to 1).
    glm::vec3 Shade(const glm::vec3& normal) const {
        const float facing = glm::max(0.0f, glm::dot(normal, -direction));
        return glm::min(ambient + color * facing, glm::vec3(1.0f));
    }
};

}  // namespace engine
