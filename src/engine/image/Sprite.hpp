#pragma once
// A rectangle of a texture with a pivot and a scale, as images and sprite renderers show it.
//
//   rect           the part of the texture, in pixels (x to the right, y down from the top row)
//   pivot          the point of the rectangle that sits at the object's origin, 0..1 each axis
//                  (0.5, 0.5 is the centre; y counts up from the bottom edge, as layouts do)
//   pixelsPerUnit  how many texture pixels make one world unit (a UI image uses pixels as they are)
//
// Sprites loaded from files cover the whole picture with the pivot in the centre and 100 pixels
// per unit, unless a sidecar file "<name>.sprite.json" beside the picture says otherwise:
//   { "rect": [x, y, width, height], "pivot": [0.5, 0], "pixelsPerUnit": 64 }
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/RectTransform.hpp"
#include "engine/image/Texture.hpp"

namespace engine {

struct ResourceType;

class Sprite {
public:
    Sprite(std::shared_ptr<const Texture> texture, Rect rect, glm::vec2 pivot, float pixelsPerUnit, std::string name);

    static std::shared_ptr<const Sprite> Create(std::shared_ptr<const Texture> texture, Rect rect,
                                                glm::vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);

    const std::shared_ptr<const Texture>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    glm::vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    const std::string& name() const { return name_; }

    // The native size in pixels (what "set native size" gives an image).
    glm::vec2 size() const { return rect_.size(); }
    // The size in world units.
    glm::vec2 worldSize() const { return rect_.size() / pixelsPerUnit_; }

    static ResourceType ResourceDescription();

private:
    std::shared_ptr<const Texture> texture_;
    Rect rect_;
    glm::vec2 pivot_;
    float pixelsPerUnit_;
    std::string name_;
};

}  // namespace engine
