#pragma once
// The renderer of a piece's skeleton as the piece sees it: a component on the piece object whose
// material carries the selection glow ("_FillPhase" over "_FillColor") and, once the piece
// leaves the board, the fade (the tint shader, "_FillColor"'s alpha). Each piece has a material
// of its own.
//
// The engine's skeleton renderer takes this place once the renderer draws skeletons; until then
// this component holds the material the piece writes, so the piece's look can be followed
// headless.
#include <memory>
#include <string>

#include "engine/anim/SkeletonShaders.hpp"
#include "engine/core/Component.hpp"
#include "engine/render/Material.hpp"

namespace yut {

class PieceRenderer : public engine::Component {
public:
    std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>(std::string(engine::kSkeletonFillShader));
};

}  // namespace yut
