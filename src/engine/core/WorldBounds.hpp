#pragma once
// What a component occupies in the world, as points whose hull covers it: renderers give the
// corners of what they draw, colliders those of their shape. Tools that point at objects on screen
// (the inspector's rectangles) project these points through a camera.
//
//   class SpriteRenderer : public Renderer, public IWorldBounds {
//       void AppendWorldCorners(std::vector<glm::vec3>& out) override;   // its quad's four corners
//   };
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class IWorldBounds {
public:
    // Appends world-space points covering the component now; nothing when it covers nothing.
    virtual void AppendWorldCorners(std::vector<glm::vec3>& out) = 0;

protected:
    ~IWorldBounds() = default;
};

// The eight corners of a local box, centre ± half its size, through `localToWorld`.
inline void AppendBoxCorners(const glm::mat4& localToWorld, const glm::vec3& center, const glm::vec3& halfSize,
                             std::vector<glm::vec3>& out) {
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 sign{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
        out.push_back(glm::vec3(localToWorld * glm::vec4(center + sign * halfSize, 1.0f)));
    }
}

}  // namespace engine
