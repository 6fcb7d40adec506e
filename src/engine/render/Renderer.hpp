#pragma once
// Base of the components that draw in the world through cameras: sprite renderers, mesh
// renderers and the skeleton renderer. Within one camera, renderers draw back to front by sorting
// layer, then sorting order, then distance from the camera (farther first), then creation order.
// A disabled renderer draws nothing.
//
//   class SkeletonRenderer : public engine::Renderer {
//       void Render(engine::RenderContext& context) override {
//           for (const auto& quad : animation->Quads())
//               context.DrawWorldQuad(quad.positions, quad.texCoords, quad.color, TextureOf(quad), material.get());
//       }
//   };
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/render/Material.hpp"

namespace engine {

class RenderContext;

class Renderer : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    // The draw recipe and its parameters; nullptr draws with "Default" in white. Shared: every
    // renderer holding the same material changes with it.
    std::shared_ptr<Material> material;

    // Called for each camera that draws this renderer's layer, in sorted order.
    virtual void Render(RenderContext& context) = 0;
};

}  // namespace engine
