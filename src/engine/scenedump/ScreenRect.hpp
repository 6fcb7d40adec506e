#pragma once
// Where an object shows on screen, in screen pixels with the origin at the top-left corner (as the
// frame and the UI's draw list count them): a UI rectangle's bounds when it is under a canvas;
// otherwise, for an object whose components cover something in the world (renderers, colliders:
// IWorldBounds), the bounds of those points projected through the topmost camera that draws the
// object's layer. Nothing when it has neither, when no camera draws it, or when all of it is
// behind the camera.
//
//   std::vector<glm::vec3> scratch;
//   if (auto rect = engine::ScreenRectOf(piece, scratch)) Click(rect->center());
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/RectTransform.hpp"

namespace engine {

class Object;

std::optional<Rect> ScreenRectOf(const Object& object, std::vector<glm::vec3>& scratch);

}  // namespace engine
