/*
 * Shows the unspent throw results of the seat gameIndex as a row of tiles. Messages change only
 * the results collection, and its add and reset events drive the slots, so the tiles follow the
 * list. A throw adds a result, a move removes the one it used, and another seat's timed turn or
 * the end of the match clears the row.
 */
#include "screens/DiceResult.hpp"

#include <algorithm>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "match/MatchState.hpp"
#include "match/SpentResult.hpp"
#include "network/DataNotificationManager.hpp"
#include "screens/UiPlatform.hpp"
#include "wire/GameEnums.hpp"

namespace yut {

using Kestrane::Network::DataNotificationManager;
using Kestrane::Network::Int64ResponseData;
using Kestrane::Network::QuillmoorResponseCode;

namespace {
constexpr auto kState = QuillmoorResponseCode::RESPONSE_CODE_GAME_EVENT_STATE;
constexpr auto kThrow = QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_THROW_YUT;
constexpr auto kMove = QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_MOVE_UNIT;
}  // namespace

void DiceResult::Awake() { canvasGroup = gameObject().GetComponent<engine::CanvasGroup>(); }

void DiceResult::Start() {
    Observe(DataNotificationManager<EventStateData>::GetInstance(), kState, this).AddTo(*this);
    Observe(DataNotificationManager<std::vector<Int64ResponseData>>::GetInstance(), kThrow, this).AddTo(*this);
    Observe(DataNotificationManager<NewYear2020MoveData>::GetInstance(), kMove, this).AddTo(*this);
    // Subscribed ahead of the match-end handler, so a Clear made there finds the slots already
    // listening.
    results.ObserveReset().Subscribe([this](engine::Unit) { HideSlots(); }).AddTo(*this);
    // The match is over: the last turn's tiles go, rather than show half under the result screen.
    engine::Service<MatchState>()
        .eventEndDatas.Where([](const std::shared_ptr<MatchState::EventEndList>& end) { return end != nullptr; })
        .Subscribe([this](const std::shared_ptr<MatchState::EventEndList>&) {
            SetAlpha(0);
            results.Clear();
        })
        .AddTo(*this);
    results.ObserveAdd()
        .Subscribe([this](const engine::CollectionAddEvent<int>& added) { ShowTile(added.index, added.value); })
        .AddTo(*this);
}

void DiceResult::OnMessageReceieved(int code, std::shared_ptr<EventStateData> data) {
    if (code != CodeValue(kState) || !data) return;
    // Other states leave both the visibility and the collected results alone.
    if (!GameState::IsTimed(data->state)) return;
    // The seat's own turn only makes the row visible; results already collected are kept, since
    // the state can arrive again within a turn.
    if (data->turnData.turnIndex == gameIndex) {
        SetAlpha(1);
    } else {
        SetAlpha(0);
        results.Clear();
    }
}

void DiceResult::OnMessageReceieved(int code, std::shared_ptr<std::vector<Int64ResponseData>> data) {
    if (code != CodeValue(kThrow) || !data) return;
    if (data->size() < 2) {
        engine::Log::Warning("throw result {} with {} values, expected thrower and result; skipped", code,
                             data->size());
        return;
    }
    const int thrower = static_cast<int>((*data)[0].value);
    const int result = static_cast<int>((*data)[1].value);
    // A NAK throw gives nothing to move with, so it never takes a tile.
    if (thrower != gameIndex || result == static_cast<int>(YutResult::NAK)) return;
    results.Add(result);
}

// Works out which result the move used up and rebuilds the row without it. A unit the match state
// does not know counts as not being a frog, and when no result matches the path the row stays
// unchanged.
void DiceResult::OnMessageReceieved(int code, std::shared_ptr<NewYear2020MoveData> data) {
    if (code != CodeValue(kMove) || !data || data->unit.playerIndex != gameIndex) return;
    const UnitState* unit = engine::Service<MatchState>().Unit(data->unit.playerIndex, data->unit.index);
    std::vector<int> left(results.begin(), results.end());
    const auto spent = SpentResult(left, data->movePath, unit != nullptr && unit->frog);
    if (!spent) return;
    // Removes one occurrence only, so a second equal result stays available. The value must be
    // present in left, because erasing at end() is undefined.
    left.erase(std::find(left.begin(), left.end(), *spent));
    // Clearing and adding again closes the gap: when the middle one of three results is spent, the
    // third moves from slot 2 to slot 1.
    results.Clear();
    for (const int result : left) results.Add(result);
}

std::optional<std::string> DiceResult::ResultName(int result) {
    if (const char* key = KeyOf(static_cast<YutResult>(result))) return key;
    return std::nullopt;
}

std::string DiceResult::TileTerm(const std::string& resultName) {
    return "윷놀이/dice_result_box_" + resultName + "_image";
}

void DiceResult::HideSlots() {
    for (auto& slot : slots) {
        if (slot) slot->gameObject().SetActive(false);
    }
}

// The index is the position in results. A result past the last slot gets no tile but stays in the
// collection, and appears once spending an earlier one moves it into range.
void DiceResult::ShowTile(int index, int result) {
    if (index < 0 || index >= static_cast<int>(slots.size())) return;
    const auto& slot = slots[static_cast<std::size_t>(index)];
    if (!slot) return;
    const auto name = ResultName(result);
    if (!name) {
        engine::Log::Warning("throw result {} is no yut result; tile {} left as it was", result, index);
        return;
    }
    // The term is translated first and the translation names the sprite, so the tile picture
    // depends on the language.
    slot->sprite = UiPlatform::LoadSprite("DiceText/" + UiPlatform::Translate(TileTerm(*name)));
    slot->gameObject().SetActive(true);
}

void DiceResult::SetAlpha(float alpha) {
    if (canvasGroup) canvasGroup->alpha = alpha;
}

}  // namespace yut
