#pragma once
// One camera's pass over the world: projects what renderers hand it into the frame, shaded by the
// material's recipe and clipped to the camera's viewport.
//
//   void SpriteRenderer::Render(RenderContext& context) {
//       context.DrawWorldQuad(corners, sprite->uv(), color, sprite->texture(), material.get(), name, sprite->name());
//   }
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Light.hpp"
#include "engine/render/RenderFrame.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

class Camera;
class Material;

struct WorldVertex {
    glm::vec3 position;  // world space
    glm::vec4 color{1.0f};
    glm::vec2 uv{0.0f};
};

class RenderContext {
public:
    RenderContext(RenderFrame& frame, const Camera& camera, const SceneLight& light);

    const Camera& camera() const { return *camera_; }
    const SceneLight& light() const { return light_; }
    RenderFrame& frame() { return *frame_; }
    // The camera's viewport in frame pixels (top-left origin).
    const PixelRect& viewport() const { return viewport_; }

    // A world point in frame pixels and its distance in front of the camera; false when it is not
    // in front of the near plane.
    bool ToFrame(const glm::vec3& world, glm::vec2& framePoint, float& depth) const;
    // The camera-space depth of a world point (for sorting).
    float DepthOf(const glm::vec3& world) const;
    // Whether a face at `point` with outward world normal `normal` turns towards the camera.
    bool FacesCamera(const glm::vec3& point, const glm::vec3& normal) const;

    // Triangles in world space (an empty index list: consecutive triples). A triangle with a
    // corner behind the near plane is left out.
    void DrawWorld(std::span<const WorldVertex> vertices, std::span<const int> indices, const TexturePtr& texture,
                   const Material* material, std::string_view source, std::string_view picture);
    // A quad with corners in the order bottom-left, bottom-right, top-right, top-left, both sides
    // drawn.
    void DrawWorldQuad(const std::array<glm::vec3, 4>& corners, const std::array<glm::vec2, 4>& uv,
                       const glm::vec4& color, const TexturePtr& texture, const Material* material,
                       std::string_view source, std::string_view picture);

private:
    RenderFrame* frame_;
    const Camera* camera_;
    SceneLight light_;
    glm::mat4 view_;
    glm::mat4 viewProjection_;
    glm::vec3 cameraPosition_;
    glm::vec3 cameraForward_;
    bool orthographic_;
    float nearPlane_;
    PixelRect viewport_;
    float frameHeight_;
    bool Visible(int vertex) const { return visible_[static_cast<std::size_t>(vertex)] != 0; }

    std::vector<DrawVertex> vertices_;
    std::vector<unsigned char> visible_;  // per vertex: in front of the near plane
    std::vector<int> kept_;
};

}  // namespace engine
