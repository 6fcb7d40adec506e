#pragma once
// The scene objects of the match's board, one set per module (engine::Service<BoardObjects>()):
// the pieces by unit key, the places by name, the user's unit buttons by unit index and the
// template new pieces are made from. The game scene's status manager fills the places, buttons
// and template when the scene starts; the board makes and removes the pieces as it plays the
// match state's journal. A piece is listed while its unit is on the board: a caught piece or one
// that leaves is taken out at once, while it still plays its end.
#include <string>
#include <vector>

#include "base/collections/OrderedMap.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Template.hpp"

namespace engine {
class Object;
}  // namespace engine

namespace yut {

class CharacterPlayer;

// Pieces by unit key ("2_1"), in the order they were added.
using PlayerMap = Kestrane::Common::OrderedMap<std::string, engine::Ref<CharacterPlayer>>;
// Place objects by name (the place number in decimal).
using PlaceMap = Kestrane::Common::OrderedMap<std::string, engine::Ref<engine::Object>>;

struct BoardObjects {
    PlayerMap players;
    PlaceMap placeMap;
    std::vector<engine::Ref<engine::Object>> unitUIs;
    engine::Template playerTemplate;

    CharacterPlayer* Piece(const std::string& key) const {
        const auto* found = players.Find(key);
        return found ? found->get() : nullptr;
    }
};

}  // namespace yut
