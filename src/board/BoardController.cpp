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
    // The server lists a unit's destinations in the order of the distinct banked results, one for
    // each: when every result has its own destination, each lit place shows the result it uses.
    // A result that cannot move the unit, or two that reach one place (a frog's), leave it unsaid.
    std::vector<int> distinct;
    for (const int result : state.bankedResults) {
        if (std::find(distinct.begin(), distinct.end(), result) == distinct.end()) distinct.push_back(result);
    }
    const bool labelled = distinct.size() == entry->movePath.size();
    for (Place* place : places) {
        const auto it = std::find(entry->movePath.begin(), entry->movePath.end(), place->position);
        if (it == entry->movePath.end()) continue;
        if (labelled) {
            place->SetSelectable(true, distinct[static_cast<std::size_t>(it - entry->movePath.begin())]);
        } else {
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
