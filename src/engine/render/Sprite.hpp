#pragma once
// A rectangle of a texture with a pivot and a scale: what a sprite renderer or a UI image shows.
// The rectangle is in texture pixels measured from the texture's bottom-left corner; the pivot is
// the point of the rectangle (0..1 each axis, from its bottom-left) that sits on the object's
// origin; `pixelsPerUnit` texture pixels make one world unit.
//
//   auto sprite = engine::Sprite::Create(texture, {0, 0, 128, 64}, {0.5f, 0.5f}, 100);
//   sprite->size();                 // (1.28, 0.64) world units
#include <array>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/RectTransform.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

class Sprite {
public:
    static std::shared_ptr<const Sprite> Create(TexturePtr texture, Rect rect, glm::vec2 pivot = {0.5f, 0.5f},
                                                float pixelsPerUnit = 100.0f, std::string name = {});
    // The whole texture, pivot in the centre, 100 pixels per unit.
    static std::shared_ptr<const Sprite> Create(TexturePtr texture);

    const TexturePtr& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    glm::vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    const std::string& name() const { return name_; }

    // Size in world units.
    glm::vec2 size() const { return rect_.size() / pixelsPerUnit_; }
    // Texture coordinates of the rectangle's corners (bottom-left, bottom-right, top-right,
    // top-left) as fractions of the texture from its top-left corner.
    std::array<glm::vec2, 4> uv() const;

private:
    TexturePtr texture_;
    Rect rect_;
    glm::vec2 pivot_{0.5f};
    float pixelsPerUnit_ = 100;
    std::string name_;
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
