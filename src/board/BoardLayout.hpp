#pragma once
// Lays the board out from assets/board.json, the file the server plays by, under the game scene's
// board slot: one place object per station, named by its number and set where the file's layout
// puts it, with its highlight as first child and a collider for taps; the exit marker as a place
// of its own; the places' `next` and `side` links from the routes and shortcuts; a "Pieces"
// object the pieces are made under; and the board component. Each place is then bound as an
// editor's layout command would bind it (Place::AutoBinding).
//
// Place objects the scene already holds under "Places" (named by number, so that the scene can
// refer to them) are laid out in place of new ones: they take the file's positions, links and
// pictures, keeping a picture, collider or first child they already have. As a component on the
// board's object it lays the board out when the scene wakes, before any place or piece starts;
// a scene place that is no station, or a station without a scene place, is logged. The pictures are those of
// tools/gen_board_art.py: the mat behind everything, a station or corner picture on each place,
// the highlight on its first child, the exit marker's own; without a decoder for them (headless)
// the board is laid out without pictures.
//
//   base::BoardFile file = base::LoadShippedAsset<base::BoardFile>("board.json");
//   BoardController* board = BoardLayout::Build(boardSlot, file);
//
// World space: the board lies in the z = 0 plane, centred on the slot, x to the right and y up,
// as the layout's normalized positions are.
#include <glm/glm.hpp>

#include "base/assets/BoardFile.hpp"
#include "engine/core/Component.hpp"

namespace engine {
class Object;
}

namespace yut {

class BoardController;

class BoardLayout : public engine::Component {
public:
    // Side of the square the layout's 0..1 positions span, in world units.
    static constexpr float kBoardSide = 36.0f;
    // The rest scale of every place (the end of a place's pop).
    static constexpr float kPlaceScale = 1.586f;
    // A place's tap target before its scale, in world units.
    static constexpr float kPlaceSize = 1.8f;

    static glm::vec3 LayoutToLocal(double x, double y);

    // Builds the board under `slot` (which becomes the board's root) and returns its component.
    static BoardController* Build(engine::Object& slot, const base::BoardFile& file);
    // The shipped board, or nullptr with the error logged.
    static BoardController* BuildShipped(engine::Object& slot);

    // Lays the shipped board out under this object.
    void Awake() override;
};

}  // namespace yut
