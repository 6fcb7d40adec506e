/*
 * Keeps one panel entry in step with the shared MatchState. Start subscribes to the turn, the
 * line-ups, the selected unit and the unit updates, and ties each subscription to the entry with
 * AddTo. A tap does not touch the markers itself: it writes the selection into MatchState, and the
 * notification of that change redraws the entry through OnUnitSelectChanged. Pictures take a
 * separate path, from the line-ups or an update record through the job catalogue, and a failed
 * lookup leaves the picture as it was.
 */
#include "board/UnitUI.hpp"

#include <algorithm>

#include "board/CharacterPlayer.hpp"
#include "board/JobArt.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "engine/tween/TweenAnimation.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "match/MatchState.hpp"
#include "network/DataNotificationManager.hpp"
#include "wire/Codes.hpp"

namespace yut {

namespace {

using Kestrane::Network::QuillmoorResponseCode;

// OnMessageReceieved gets its code as a plain int, so the enum value is cast once here to be
// compared with it.
constexpr int kUpdateUnit = static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_UPDATE_UNIT);
// Used for log lines only: it names the message whose data InitUI was handling.
constexpr int kGameStart = static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_GAME_START);
// The frog's thumbnail of every seat.
constexpr std::size_t kFrogThumbnail = 1;

}  // namespace

void UnitUI::Start() {
    // The entry's own button is its tap; a button elsewhere is wired by whoever lays it out.
    if (auto* button = gameObject().GetComponent<engine::Button>())
        button->onClick.Add(this, &UnitUI::OnClickSelectedUnit);
    MatchState& state = engine::Service<MatchState>();
    state.currentTurn.AsObservable()
        .DistinctUntilChanged()
        .Subscribe([this, &state](const int&) {
            // The end of the turn switches the visuals off but leaves `selectable` at its last
            // value, so that flag alone does not tell whose turn it is.
            if (state.IsMyTurn()) {
                selectable = true;
                SetEnable(true);
            } else {
                SetEnable(false);
            }
        })
        .AddTo(*this);
    state.newYear2020GameStartDatas.AsObservable()
        .DistinctUntilChanged()
        .Subscribe([this](const std::shared_ptr<MatchState::GameStartList>& lineUps) { InitUI(lineUps); })
        .AddTo(*this);
    // Without the turn filter, a selection change outside the user's turn would light every entry
    // that is not the selected one.
    state.selectedUnit.AsObservable()
        .Where([&state](const std::optional<int>&) { return state.IsMyTurn(); })
        .Subscribe([this](const std::optional<int>&) { OnUnitSelectChanged(); })
        .AddTo(*this);
    Kestrane::Network::Observe(Kestrane::Network::DataNotificationManager<NewYear2020UnitData>::GetInstance(),
                               QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_UPDATE_UNIT, this)
        .AddTo(*this);
}

// `code` only names the message in the log lines. Callers must expect nullptr and keep the present
// picture.
engine::SpritePtr UnitUI::SeatThumbnail(int jobCode, int seat, int code) {
    const std::vector<engine::SpritePtr>* thumbnails = engine::Service<JobArt>().JobThumbnails(jobCode);
    if (!thumbnails) {
        engine::Log::Error("UnitUI {}: code {}: job code {} is outside the job catalogue", unitIndex, code, jobCode);
        return nullptr;
    }
    if (thumbnails->size() < 4) {
        engine::Log::Error("UnitUI {}: code {}: job {} has {} thumbnails, not one per seat", unitIndex, code, jobCode,
                           thumbnails->size());
        return nullptr;
    }
    // Seats 1 to 3 take the thumbnail of the same index and any other seat takes the first: seat 2
    // gives [2], seat 0 gives [0]. The size check above makes index 3 valid.
    return (*thumbnails)[seat >= 1 && seat <= 3 ? static_cast<std::size_t>(seat) : 0];
}

void UnitUI::InitUI(const std::shared_ptr<std::vector<NewYear2020GameStartData>>& data) {
    if (!data) return;
    const UserRoomMemberData* me = engine::Service<MatchState>().MyMemberData();
    if (!me) {
        engine::Log::Error("UnitUI {}: code {}: the user's seat is not known; no thumbnail", unitIndex, kGameStart);
        return;
    }
    const int seat = me->gameIndex;
    // The seat is checked before it indexes the line-ups. With two line-ups, seat 2 stops at the
    // second test and `units` is never read.
    if (seat < 0 || static_cast<std::size_t>(seat) >= data->size() || unitIndex < 0 ||
        static_cast<std::size_t>(unitIndex) >= (*data)[static_cast<std::size_t>(seat)].units.size()) {
        engine::Log::Error("UnitUI {}: code {}: the line-ups hold no unit {} of seat {}", unitIndex, kGameStart,
                           unitIndex, seat);
        return;
    }
    const NewYear2020UnitData& record =
        (*data)[static_cast<std::size_t>(seat)].units[static_cast<std::size_t>(unitIndex)];
    if (auto thumbnail = SeatThumbnail(record.jobCode, seat, kGameStart); thumbnail && image)
        image->sprite = std::move(thumbnail);
    SetEnable(false);
}

// The cancel marker goes off whichever way the option points, so a caller that wants it shown must
// switch it on afterwards.
void UnitUI::SetEnable(bool option) {
    if (selectUI) selectUI->SetActive(option);
    if (cancelable) cancelable->SetActive(false);
    if (!overlay) return;
    if (option) {
        overlay->gameObject().SetActive(true);
        overlay->Play();
    } else {
        // Rewound before it is hidden, so the next Play starts the glow from its beginning.
        overlay->Rewind();
        overlay->Pause();
        overlay->gameObject().SetActive(false);
    }
}

void UnitUI::OnReady() {
    selectable = true;
    SetEnable(true);
}

void UnitUI::OnClickSelectedUnit() {
    MatchState& state = engine::Service<MatchState>();
    // Outside the user's turn (always, in a watched match) there is nothing to choose.
    if (!state.IsMyTurn()) return;
    const std::optional<int> selected = state.selectedUnit.Value();
    // The tap is a toggle. For entry 1, a tap with nothing selected stores unit 1 and position 0;
    // a second tap empties both again.
    if (selected && *selected == unitIndex) {
        state.selectedUnit.SetValue(std::nullopt);
        state.currentPosition.SetValue(std::nullopt);
    } else {
        state.selectedUnit.SetValue(unitIndex);
        state.currentPosition.SetValue(0);
    }
}

void UnitUI::OnUnitSelectChanged() {
    const std::optional<int> selected = engine::Service<MatchState>().selectedUnit.Value();
    // With unit 1 selected, entry 1 loses its glow and shows the cancel marker, while entry 2
    // glows. With nothing selected, both glow.
    selectable = !(selected && *selected == unitIndex);
    SetEnable(selectable);
    if (cancelable) cancelable->SetActive(!selectable);
}

void UnitUI::OnMessageReceieved(int code, std::shared_ptr<NewYear2020UnitData> data) {
    if (code != kUpdateUnit || !data) return;
    const UserRoomMemberData* me = engine::Service<MatchState>().MyMemberData();
    // Updates of other seats and other units arrive here too; only the record of this entry's own
    // unit passes.
    if (!me || data->playerIndex != me->gameIndex || data->index != unitIndex) return;
    if (!HasFrogSkill(data->skills)) {
        // The server sends a caught frog home as itself: the entry shows the unit's job again.
        if (auto thumbnail = SeatThumbnail(data->jobCode, me->gameIndex, code); thumbnail && image)
            image->sprite = std::move(thumbnail);
        return;
    }
    // The status manager has already put the record into the line-ups.
    const std::vector<engine::SpritePtr>* frog = engine::Service<JobArt>().JobThumbnails(FROG_JOB_CODE);
    // The frog's picture is at index 1, so the list must hold at least two.
    if (!frog || frog->size() <= kFrogThumbnail) {
        engine::Log::Error("UnitUI {}: code {}: the job catalogue has no frog thumbnail", unitIndex, code);
        return;
    }
    if (image) image->sprite = (*frog)[kFrogThumbnail];
}

}  // namespace yut
