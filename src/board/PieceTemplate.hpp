#pragma once
// The piece template the game status manager makes pieces from: the piece object with its
// skeleton (given its data and skin when the piece learns its unit), the skeleton's renderer
// with a material of its own, a tap collider that is off until the piece is selectable, the
// selection and cancel markers, the carry slots and the four sounds.
//
//   engine::Object& piece = engine::Instantiate(PieceTemplate::Build, at, rotation, board->spawnParent);
//   piece.GetComponent<CharacterPlayer>()->Spawn(move);
//
// Carry slots stand behind and above the piece, one step further for each passenger, so that a
// stack reads from front to back; there are more of them than the largest group the rules form.
#include <glm/glm.hpp>

namespace engine {
class Object;
}

namespace yut {

class PieceTemplate {
public:
    static constexpr int kCarrySlots = 8;

    static void Build(engine::Object& piece);
    static glm::vec3 SlotPosition(int slot);
};

}  // namespace yut
