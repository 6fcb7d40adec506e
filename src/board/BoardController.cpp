#include "board/BoardController.hpp"

#include <algorithm>

#include "board/Place.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "match/MatchState.hpp"

namespace yut {

void BoardController::Start() {
    places = gameObject().GetComponentsInChildren<Place>();
    MatchState& state = engine::Service<MatchState>();
    state.selectedUnit.Subscribe([this](const std::optional<int>& unit) { UpdatePreviewPosition(unit); }).AddTo(*this);
    // A new match: the old one's pieces go, whatever they were playing.
    state.match.Skip(1).Subscribe([this](int) { ClearBoard(); }).AddTo(*this);
    StartPlaying();
}

void BoardController::UpdatePreviewPosition(std::optional<int> unit) {
    for (Place* place : places) place->SetSelectable(false);
    if (!unit) return;
    const MatchState& state = engine::Service<MatchState>();
    const auto& moves = state.availablePath;
    if (!moves) return;
    const UserRoomMemberData* me = state.MyMemberData();
    if (!me) return;
    const auto entry = std::find_if(moves->begin(), moves->end(), [&](const NewYear2020MoveInfoData& move) {
        return move.unitIndex == *unit && move.playerIndex == me->gameIndex;
    });
    if (entry == moves->end()) return;
    for (Place* place : places) {
        if (std::find(entry->movePath.begin(), entry->movePath.end(), place->position) != entry->movePath.end()) {
            place->SetSelectable(true);
        }
    }
}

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
