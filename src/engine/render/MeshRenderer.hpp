#pragma once
// Draws a mesh in the world, lit on the CPU: each face facing the camera is shaded by the scene's
// directional light (ambient + light × how squarely the face meets it) and drawn as triangles,
// faces facing away are left out. Meshes are expected convex (boxes, prisms), so what faces the
// camera never overlaps itself.
//
//   auto* stick = object.AddComponent<engine::MeshRenderer>();
//   stick->mesh = engine::Mesh::Prism(profile, 1.0f, colors, end);
//   stick->material = std::make_shared<engine::Material>();
#include "engine/core/WorldBounds.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/RenderContext.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

class MeshRenderer : public Renderer, public IWorldBounds {
public:
    MeshPtr mesh;

    void Render(RenderContext& context) override;
    void AppendWorldCorners(std::vector<glm::vec3>& out) override;

private:
    std::vector<WorldVertex> batch_;
    std::vector<int> indices_;
};

}  // namespace engine
