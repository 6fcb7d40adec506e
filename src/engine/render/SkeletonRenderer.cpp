/*
 * Draws the quads of the SkeletonAnimation on the same object, with textures cached by image
 * index. Render resizes and clears the cache when the animation's data asset changes, and must do
 * so before calling TextureOf, which indexes both vectors unchecked. AppendWorldCorners reads the
 * same quads but needs no textures.
 */
#include "engine/render/SkeletonRenderer.hpp"

#include <string>

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/anim/SkeletonShaders.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/RenderContext.hpp"
#include "engine/resources/Resources.hpp"

namespace engine {

SkeletonRenderer::SkeletonRenderer() { material = std::make_shared<Material>(std::string(kSkeletonFillShader)); }

const TexturePtr& SkeletonRenderer::TextureOf(const SkeletonData& data, int imageIndex) {
    const auto index = static_cast<std::size_t>(imageIndex);
    if (!tried_[index]) {
        // Set before loading and kept apart from the texture: an image that failed stays null and
        // is not requested again on each frame.
        tried_[index] = true;
        // A region's uv covers the whole picture, so the texture is taken as the file has it
        // (not a sprite's rectangle of it).
        textures_[index] = Resources::Load<Texture>(data.images[index].name);
    }
    return textures_[index];
}

void SkeletonRenderer::Render(RenderContext& context) {
    auto* animation = gameObject().GetComponent<SkeletonAnimation>();
    if (animation == nullptr || !animation->valid() || !animation->skeletonDataAsset) return;
    const auto& data = animation->skeletonDataAsset;
    // The cache shares ownership of its data, so a new asset cannot reuse the old one's address
    // and pass for it.
    if (data != texturesOf_) {
        texturesOf_ = data;
        textures_.assign(data->images.size(), nullptr);
        tried_.assign(data->images.size(), false);
    }
    for (const SkeletonQuad& quad : animation->Quads()) {
        // Keeps the index within the range TextureOf relies on.
        if (quad.imageIndex < 0 || static_cast<std::size_t>(quad.imageIndex) >= textures_.size()) continue;
        const TexturePtr& texture = TextureOf(*data, quad.imageIndex);
        if (!texture) continue;
        context.DrawWorldQuad(quad.positions, quad.texCoords, quad.color, texture, material.get(), gameObject().name,
                              quad.image->name);
    }
}

void SkeletonRenderer::AppendWorldCorners(std::vector<glm::vec3>& out) {
    auto* animation = gameObject().GetComponent<SkeletonAnimation>();
    if (animation == nullptr || !animation->valid()) return;
    for (const SkeletonQuad& quad : animation->Quads())
        out.insert(out.end(), quad.positions.begin(), quad.positions.end());
}

}  // namespace engine
