#pragma once
// One posed picture of a skeleton, ready to draw: a quad in world space with its image, texture
// coordinates and colour. Two triangles (0, 1, 2) and (0, 2, 3) cover it; their winding turns
// over where the skeleton is mirrored (a piece facing the other way), so draw both sides.
#include <array>

#include <glm/glm.hpp>

#include "engine/anim/SkeletonData.hpp"

namespace engine {

struct SkeletonQuad {
    // Corners in the order bottom-left, bottom-right, top-right, top-left of the picture.
    std::array<glm::vec3, 4> positions{};          // world space (through the object's Transform)
    std::array<glm::vec2, 4> skeletonPositions{};  // skeleton space, before the Transform
    std::array<glm::vec2, 4> texCoords{};          // fractions of the image from its top-left corner
    glm::vec4 color{1.0f};                         // skeleton × slot × attachment colour
    const SkeletonImage* image = nullptr;          // the sprite or texture to draw from
    int imageIndex = -1;                           // the same image as an index into SkeletonData::images
    int drawOrder = 0;                             // the slot's index: lower is drawn first, further back
};

}  // namespace engine
