#pragma once
// Draws the posed pictures of the skeleton animation on its object (SkeletonAnimation::Quads),
// back to front in the skeleton's draw order, both sides of each quad, through its material: by
// default the skeleton fill shader, so "_FillPhase" and "_FillColor" lay a flat colour over the
// whole skeleton's shape (the pieces' selection glow), and the tint shader ("Skeleton/Tint")
// fades it by "_FillColor"'s alpha. Each region's image is loaded as a texture through Resources
// (a sprite by its asset path, a texture by its name, found like sprites; SVG through the
// installed image decoder), once per skeleton data. A region whose image cannot be loaded is left
// out (reported once).
//
//   auto* anim = piece.AddComponent<engine::SkeletonAnimation>();
//   anim->skeletonDataAsset = data;
//   auto* look = piece.AddComponent<engine::SkeletonRenderer>();
//   look->material->SetFloat("_FillPhase", 0.5f);      // half way to the flat fill colour
//   look->sortingLayerName = "Piece";
#include <memory>
#include <vector>

#include "engine/anim/SkeletonData.hpp"
#include "engine/core/WorldBounds.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

class SkeletonRenderer : public Renderer, public IWorldBounds {
public:
    // A material of its own with the skeleton fill shader.
    SkeletonRenderer();

    void Render(RenderContext& context) override;
    // The corners of the posed quads.
    void AppendWorldCorners(std::vector<glm::vec3>& out) override;

private:
    // The pictures of the skeleton's images, by image index, loaded on first use.
    const TexturePtr& TextureOf(const SkeletonData& data, int imageIndex);

    std::shared_ptr<const SkeletonData> texturesOf_;
    std::vector<TexturePtr> textures_;
    std::vector<bool> tried_;  // by image index: loading was tried
};

}  // namespace engine
