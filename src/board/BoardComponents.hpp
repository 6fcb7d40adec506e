#pragma once
// The board's component types for scene files: places, the board, pieces, the unit panel's entries
// and the skill banner. The game layer registers them with the rest of the match's.
namespace engine {
class ComponentRegistry;
}

namespace yut {

void RegisterBoardComponents(engine::ComponentRegistry& registry);

}  // namespace yut
