#pragma once
// Meshes as assets: a small JSON description of a box or a prism, so scene files give a mesh
// renderer its mesh by path ("meshes/table"):
//
//   { "box": [14, 0.4, 9], "color": [0.45, 0.22, 0.12, 1] }               one colour
//   { "box": [1, 1, 1], "faceColors": [c+x, c-x, c+y, c-y, c+z, c-z] }   a colour per face
//   { "prism": { "profile": [[0, 0.5], [-0.1, 0], [0, -0.5]], "length": 3,
//                "sideColors": ["#C08040"], "endColor": "#805020" } }
//   { "prism": { "halfRound": [0.5, 0.15, 6], "length": 3, ... } }   width, thickness, segments
#include "engine/resources/Resources.hpp"

namespace engine {

ResourceType MeshResourceType();

}  // namespace engine
