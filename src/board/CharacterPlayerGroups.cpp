// The piece's groups and its end: carrying another piece on a slot, catching, dying (with every
// passenger), and the tap that selects a unit of the user.
#include <algorithm>

#include "board/BoardMessageCodes.hpp"
#include "board/BoardObjects.hpp"
#include "board/CharacterPlayer.hpp"
#include "board/Place.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "engine/tween/Tweens.hpp"
#include "match/MatchState.hpp"
#include "wire/Codes.hpp"

namespace yut {

namespace {

using namespace board_codes;

// Shared by two tweens: a carried piece scaling to its slot and a unit button coming back.
constexpr double kBoardUpDuration = 0.3;
constexpr double kDeadFor = 3.0;

// The walk starts at the object itself, so a piece counts as below itself; that is how CarryUnit
// refuses a unit told to carry itself as well as a loop of carriers.
bool IsBelow(const engine::Object& object, const engine::Object& ancestor) {
    for (const engine::Object* o = &object; o; o = o->parent()) {
        if (o == &ancestor) return true;
    }
    return false;
}

}  // namespace

// This piece is the carrier; only data[1] is looked up. Every check comes before the first change,
// so a refused carry leaves both pieces as they were.
void CharacterPlayer::CarryUnit(const std::vector<NewYear2020UnitData>& data, bool snap) {
    if (data.size() < 2) {
        engine::Log::Error("{}: code {}: a grouping needs 2 units, got {}; skipped", gameObject().name, kGroupingUnit,
                           data.size());
        return;
    }
    CharacterPlayer* carried = FindPiece(data[1], kGroupingUnit, "carried");
    if (!carried) return;
    if (IsBelow(gameObject(), carried->gameObject())) {
        engine::Log::Error("{}: code {}: cannot carry {}, which is this piece or carries it; skipped",
                           gameObject().name, kGroupingUnit, UnitKey(data[1]));
        return;
    }
    // The slot number is the count of all passengers, taken over ones included. A carrier with one
    // passenger that takes a piece with one of its own uses slot 1 and then lists three, so its
    // next carry asks for slot 3.
    const std::size_t slot = groupedPlayers.size();
    if (slot >= groupingSlots.size() || !groupingSlots[slot]) {
        engine::Log::Error("{}: code {}: carry slot {} is beyond the piece's {} slots; {} is not carried",
                           gameObject().name, kGroupingUnit, slot, groupingSlots.size(), UnitKey(data[1]));
        return;
    }
    groupedPlayers.emplace_back(carried);
    // The carrier takes over the carried piece's passengers; they stay on its slots.
    for (const auto& passenger : carried->groupedPlayers) groupedPlayers.push_back(passenger);
    // Each passenger must be listed by one carrier only: Die and Exist walk this list and recurse,
    // and Exist has no guard against running twice on the same piece.
    carried->groupedPlayers.clear();
    carried->grouped = true;
    carried->SetSelectable(false);
    carried->gameObject().SetParent(groupingSlots[slot], true);
    // The place is left while currentPlace still names it. With the pointer cleared, a later Die
    // or Exist of the passenger does not leave the place a second time.
    if (carried->currentPlace) carried->currentPlace->UserExit(carried);
    carried->currentPlace = nullptr;
    carried->position = position;
    if (snap) {
        // A step's hop may still be running; left alive, it would pull the piece off the slot
        // after the snap.
        engine::Tweens::Kill(carried->gameObject());
        carried->transform().SetLocalPosition(glm::vec3(0.0f));
        carried->transform().SetLocalScale(glm::vec3(1.0f));
        return;
    }
    engine::Tweens::Scale(carried->transform(), 1.0f, kBoardUpDuration);
    PlaySound(carrySound);
}

// The catcher pushes and sounds only if the caught piece is found. Passengers need no handling
// here, since Die takes them along.
void CharacterPlayer::CatchUnit(const std::vector<NewYear2020UnitData>& data) {
    if (data.size() < 2) {
        engine::Log::Error("{}: code {}: a catch needs 2 units, got {}; skipped", gameObject().name, kCatchUnit,
                           data.size());
        return;
    }
    CharacterPlayer* caught = FindPiece(data[1], kCatchUnit, "caught");
    if (!caught) return;
    caught->Die();
    SetAnimation("push", false);
    PlaySound(killSound);
}

// The server has sent the unit home: the piece is no longer the unit's (a later move of the unit
// brings a new one) and plays its dead pose until it goes.
void CharacterPlayer::Die() {
    // A second call would schedule another destroy and start the button's tween again.
    if (isDead) return;
    isDead = true;
    RemoveKey();
    SetSelectable(false);
    const auto me = MyGameIndex();
    engine::Log::Info("=PlayerIndex:{},UnitIndex{}, MyIndex:{}", playerIndex, unitIndex, me ? *me : -1);
    SetAnimation("dead", false);
    // Each passenger runs its own Die, so a unit of the user gets its button back even when
    // another player's piece carried it.
    if (me && playerIndex == *me) GiveUnitButtonBack();
    for (const auto& passenger : groupedPlayers) {
        if (passenger) passenger->Die();
    }
    if (currentPlace) currentPlace->UserExit(this);
    currentPlace = nullptr;
    // The object outlives this call by three seconds so that the pose can be seen; meanwhile
    // isDead makes OnClick ignore taps.
    engine::Destroy(gameObject(), kDeadFor);
}

void CharacterPlayer::GiveUnitButtonBack() {
    const auto& buttons = engine::Service<BoardObjects>().unitUIs;
    engine::Object* button = unitIndex >= 0 && static_cast<std::size_t>(unitIndex) < buttons.size()
                                 ? buttons[static_cast<std::size_t>(unitIndex)].get()
                                 : nullptr;
    if (!button) {
        engine::Log::Warning("{}: no unit button {} to give back", gameObject().name, unitIndex);
        return;
    }
    // The button is made active only when the tween ends. It may be destroyed before then, so the
    // callback holds a Ref and tests it instead of keeping the raw pointer.
    engine::Tweens::Scale(button->transform(), glm::vec3(1.0f), kBoardUpDuration)
        .OnComplete([entry = engine::Ref<engine::Object>(button)] {
            if (entry) entry->SetActive(true);
        });
}

void CharacterPlayer::OnClick() {
    MatchState& state = engine::Service<MatchState>();
    const auto me = MyGameIndex();
    if (!me || isDead) return;
    const auto mine = [&](const engine::Ref<CharacterPlayer>& p) { return p && p->playerIndex == *me; };
    const auto passenger = std::find_if(groupedPlayers.begin(), groupedPlayers.end(), mine);
    // Another player's piece still takes the tap when it carries one of the user's units.
    if (playerIndex != *me && passenger == groupedPlayers.end()) return;
    // A carried piece ignores taps itself; its carrier answers for it through the passenger search
    // above.
    if (!state.IsMyTurn() || grouped) return;
    const std::optional<int> selected = state.selectedUnit.Value();
    if (selected && *selected == unitIndex) {
        state.selectedUnit.SetValue(std::nullopt);
        state.currentPosition.SetValue(std::nullopt);
        return;
    }
    state.selectedUnit.SetValue(passenger != groupedPlayers.end() ? (*passenger)->unitIndex : unitIndex);
    state.currentPosition.SetValue(0);
}

}  // namespace yut
