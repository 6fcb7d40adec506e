/*
 * Lights the places that the selected unit can move to. Start gathers the child places and
 * subscribes to the selection; each change then clears the whole board and lights the path the
 * game status offers for that unit. FindSelectable is a separate way in, which walks a number of
 * steps along the track and lights one place.
 */
#include "board/BoardController.hpp"

#include <algorithm>

#include "board/BoardStatus.hpp"
#include "board/Place.hpp"
#include "engine/core/Object.hpp"
#include "engine/log/Log.hpp"

namespace yut {

// The places are collected once, before subscribing, because every update runs over this list;
// places added later are not in it.
void BoardController::Start() {
    places = gameObject().GetComponentsInChildren<Place>();
    IBoardStatus* status = GameStatus();
    if (!status) {
        engine::Log::Error("BoardController: no game status to follow the selection of; the board stays unlit");
        UpdatePreviewPosition(std::nullopt);
        return;
    }
    status->selectedUnit()
        .Subscribe([this](const std::optional<int>& unit) { UpdatePreviewPosition(unit); })
        .AddTo(*this);
}

void BoardController::UpdatePreviewPosition(std::optional<int> unit) {
    // Clearing comes first, so each early return below leaves the board unlit instead of showing
    // the previous unit's path.
    for (Place* place : places) place->SetSelectable(false);
    if (!unit) return;
    IBoardStatus* status = GameStatus();
    if (!status) return;
    const MoveInfoList& moves = status->availablePath();
    if (!moves) return;
    const UserRoomMemberData* me = status->MyMemberData();
    if (!me) return;
    // Unit indices alone do not identify a move, so the player must match as well; the first match
    // is used.
    const auto entry = std::find_if(moves->begin(), moves->end(), [&](const NewYear2020MoveInfoData& move) {
        return move.unitIndex == *unit && move.playerIndex == me->gameIndex;
    });
    if (entry == moves->end()) return;
    for (Place* place : places) {
        // For a movePath of 3, 4, 5, the places at those three positions light up, not just the
        // last.
        if (std::find(entry->movePath.begin(), entry->movePath.end(), place->position) != entry->movePath.end()) {
            place->SetSelectable(true);
        }
    }
}

// Each step follows `next` and takes one off the distance: from a place with distance 2 it passes
// one place and lights the second, handing it `result`. Places already lit stay lit.
void BoardController::FindSelectable(Place* place, int distance, int result) {
    if (!place || distance < 0) {
        // The track is a ring: a negative distance would never reach 0.
        engine::Log::Warning("FindSelect:{} names no place ahead", distance);
        return;
    }
    engine::Log::Info("FindSelect:{}/{}", distance, place->gameObject().name);
    if (distance == 0) {
        place->SetSelectable(true, result);
        return;
    }
    FindSelectable(place->next, distance - 1, result);
}

}  // namespace yut
