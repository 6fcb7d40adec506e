#pragma once
// The board on the board's root object: it lights the places the selected unit may move to and
// gives the game status manager where new pieces are made (spawnPosition, under spawnParent).
//
// On its first frame it collects every active Place below its object and subscribes to the
// selection; from then on every change of the selected unit first unlights the whole board, then
// lights the places of that unit's allowed move for the user's seat:
//
//   status->selectedUnit().SetValue(1);    // the places of unit 1's move light up
//   status->selectedUnit().SetValue({});   // all dark again, exit marker hidden
#include <optional>
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {
class Object;
}

namespace yut {

class Place;

class BoardController : public engine::Component {
public:
    // Layout fields.
    engine::Object* spawnParent = nullptr;
    Place* spawnPosition = nullptr;
    std::vector<Place*> places;

    void UpdatePreviewPosition(std::optional<int> unit);
    // Walks `distance` steps along the places' `next` links from `place` and lights the place
    // reached.
    void FindSelectable(Place* place, int distance, int result);

    void Start() override;
};

}  // namespace yut
