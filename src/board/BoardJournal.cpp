// The board playing the match state's journal: one queue for every piece, in message order, so a
// catch or a carry always meets the pieces where the moves before it left them. Moves animate
// while the board keeps up; a backlog is played without animation until the board has caught up.
#include "board/BoardController.hpp"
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

// Seconds between the steps of an animated move: four steps that stay on the board take about one
// second.
constexpr double kStepWait = 0.25;
// The user's unit button of a unit teleported onto the board shrinks away over this long.
constexpr double kButtonShrink = 0.3;

}  // namespace

// played_ counts an event when it is taken, not when it is finished. While the only event of a
// journal is still hopping, played_ is already 1, so moving_ has to be empty too.
bool BoardController::CaughtUp() const { return !moving_ && played_ == engine::Service<MatchState>().journal().size(); }

// The move in progress is already counted in played_, so the loop below would pass it by; its
// piece is put on its last place first. moving_ points at a local of PlayJournal, so it is used
// before that coroutine is stopped.
void BoardController::CatchUpNow() {
    if (moving_ && !moving_->path.empty()) {
        if (CharacterPlayer* piece = engine::Service<BoardObjects>().Piece(UnitKey(moving_->unit))) {
            // PlayMove is about to be stopped and will not reach its own clean-up, so its marks on
            // the piece are cleared here.
            piece->stepsAhead = 0;
            piece->isMoving = false;
            piece->Snap(moving_->path.back());
        }
    }
    StopAllCoroutines();
    moving_ = nullptr;
    const auto& journal = engine::Service<MatchState>().journal();
    // Played at once: the journal cannot grow meanwhile, so the events are read in place.
    while (played_ < journal.size()) PlayEvent(journal[played_++], true);
    // The old queue was stopped above; a new one waits for the events still to come.
    StartPlaying();
}

// Restarts the queue without touching played_, so it goes on from the next unplayed event.
// Stopping the old coroutines first leaves one PlayJournal, since two would share played_ and
// moving_.
void BoardController::StartPlaying() {
    StopAllCoroutines();
    moving_ = nullptr;
    StartCoroutine(PlayJournal());
}

engine::Routine BoardController::PlayJournal() {
    for (;;) {
        const auto& journal = engine::Service<MatchState>().journal();
        if (played_ >= journal.size()) {
            co_await engine::NextFrame{};
            continue;
        }
        // A copy, because the journal can grow while a move waits, and moving_ needs an event that
        // stays in place until the move ends.
        BoardEvent event = journal[played_++];
        // played_ is already past this event, so this counts those behind it. With 10 events and
        // played_ at 7, three wait and the event animates; at 6, four wait and it snaps.
        const bool snap = journal.size() - played_ > kAnimatedBacklog;
        if (event.kind == BoardEvent::Kind::Move && !snap) {
            moving_ = &event;
            // Awaited, so the next event is not taken before the last step of this move is over.
            co_await PlayMove(event, false);
            moving_ = nullptr;
        } else {
            PlayEvent(event, snap);
        }
    }
}

// Takes the event by value, so the coroutine has its own copy across its waits, whatever happens
// to the caller's. A missing piece or an empty path ends it without effect on the queue.
engine::Routine BoardController::PlayMove(BoardEvent event, bool snap) {
    CharacterPlayer* made = PieceOrNew(event.unit.playerIndex, event.unit.index, kMoveUnit);
    if (!made || event.path.empty()) co_return;
    // The piece may be destroyed during a wait, so it is held by a Ref that is tested afterwards.
    engine::Ref<CharacterPlayer> piece(made);
    if (snap) {
        piece->stepsAhead = 0;
        piece->Snap(event.path.back());
        co_return;
    }
    piece->isMoving = true;
    for (std::size_t i = 0; i < event.path.size(); ++i) {
        // Steps still to come after this one: a path of three places gives 2, 1, 0.
        piece->stepsAhead = static_cast<int32_t>(event.path.size() - 1 - i);
        piece->Move(event.path[i]);
        // The exit ends the walk at once, without the wait that follows other steps.
        if (event.path[i] == EXIT_POSITION) break;
        co_await engine::WaitForSeconds{kStepWait};
        if (!piece) co_return;
        // Far behind now: the rest of this move goes at once.
        if (engine::Service<MatchState>().journal().size() - played_ > kAnimatedBacklog) {
            piece->stepsAhead = 0;
            piece->Snap(event.path.back());
            break;
        }
    }
    if (piece) piece->isMoving = false;
}

void BoardController::PlayEvent(const BoardEvent& event, bool snap) {
    BoardObjects& objects = engine::Service<BoardObjects>();
    // For events that need a piece made earlier: a missing one is logged with the message code and
    // its role, and the null result makes the caller skip the event.
    const auto pieceOf = [&](const NewYear2020UnitData& unit, int code, const char* role) -> CharacterPlayer* {
        CharacterPlayer* piece = objects.Piece(UnitKey(unit));
        if (!piece) {
            engine::Log::Error("Board: code {}: the {} unit {} has no piece on the board; skipped", code, role,
                               UnitKey(unit));
        }
        return piece;
    };
    switch (event.kind) {
        case BoardEvent::Kind::Move: {
            // Only a snapped move comes here: it completes at once.
            StartCoroutine(PlayMove(event, true));
            return;
        }
        case BoardEvent::Kind::Teleport: {
            // A teleport without a path goes to the start place.
            const int32_t place = event.path.empty() ? START_POSITION : event.path.front();
            if (CharacterPlayer* piece = objects.Piece(UnitKey(event.unit))) {
                if (snap) {
                    piece->Snap(place);
                } else {
                    piece->Teleport(place);
                }
                return;
            }
            // Checked before PieceOrNew, so that an unknown place does not leave a new piece on
            // the board or take away the user's unit button.
            if (!objects.placeMap.contains(std::to_string(place))) {
                engine::Log::Error("Board: code {}: place {} of unit {} names no place of the board; skipped",
                                   kTeleportUnit, place, UnitKey(event.unit));
                return;
            }
            CharacterPlayer* piece = PieceOrNew(event.unit.playerIndex, event.unit.index, kTeleportUnit);
            if (!piece) return;
            if (snap) {
                piece->Snap(place);
            } else {
                piece->Teleport(place);
            }
            return;
        }
        case BoardEvent::Kind::Carry: {
            if (CharacterPlayer* carrier = pieceOf(event.unit, kGroupingUnit, "carrying")) {
                // Both pieces must exist; the carrier is looked up first and then plays the carry
                // for the two.
                if (pieceOf(event.other, kGroupingUnit, "carried")) carrier->CarryUnit({event.unit, event.other}, snap);
            }
            return;
        }
        case BoardEvent::Kind::Catch: {
            CharacterPlayer* caught = pieceOf(event.other, kCatchUnit, "caught");
            if (!caught) return;
            // A missing catcher is no error here: the caught piece goes either way, through the
            // catcher's CatchUnit when animating, or by its own Die.
            CharacterPlayer* catcher = objects.Piece(UnitKey(event.unit));
            if (catcher && !snap) {
                catcher->CatchUnit({event.unit, event.other});
            } else {
                caught->Die();
            }
            return;
        }
        case BoardEvent::Kind::Frog: {
            // A unit at home has no piece: its next piece takes its look from the line-ups.
            if (CharacterPlayer* piece = objects.Piece(UnitKey(event.unit))) {
                piece->SetFrog(HasFrogSkill(event.unit.skills), event.unit.jobCode, snap);
            }
            return;
        }
    }
}

// A unit's first move or teleport brings its piece: made at the spawn place under the piece
// parent; the user's unit button goes (at once for a move, shrinking for a teleport).
CharacterPlayer* BoardController::PieceOrNew(int32_t playerIndex, int32_t index, int code) {
    BoardObjects& objects = engine::Service<BoardObjects>();
    const std::string key = UnitKey(playerIndex, index);
    // An existing piece returns before the button code, so only the making of a piece affects the
    // button.
    if (CharacterPlayer* piece = objects.Piece(key)) return piece;
    if (!objects.playerTemplate || spawnPosition == nullptr) {
        engine::Log::Error("Board: code {}: the piece of unit {} cannot be made: the scene gives no {}", code, key,
                           !objects.playerTemplate ? "piece template" : "spawn place");
        return nullptr;
    }
    engine::Object& copy = engine::Instantiate(objects.playerTemplate, spawnPosition->transform().position(),
                                               glm::quat(1, 0, 0, 0), spawnParent);
    auto* piece = copy.GetComponent<CharacterPlayer>();
    if (piece == nullptr) {
        engine::Log::Error("Board: code {}: the piece template carries no CharacterPlayer (unit {})", code, key);
        engine::Destroy(copy);
        return nullptr;
    }
    // Entered only once the component is found, so a failed copy leaves no entry behind.
    objects.players[key] = piece;
    const UserRoomMemberData* me = engine::Service<MatchState>().MyMemberData();
    const bool mine = me != nullptr && me->gameIndex == playerIndex;
    // Only the user's own seat has buttons to hide. The index is checked for a negative value
    // before the cast, which would turn -1 into a huge number.
    engine::Object* button = mine && index >= 0 && static_cast<std::size_t>(index) < objects.unitUIs.size()
                                 ? objects.unitUIs[static_cast<std::size_t>(index)].get()
                                 : nullptr;
    if (code == kMoveUnit) {
        // Spawn is handed a move that names only the seat and the unit; the steps themselves are
        // played by PlayMove afterwards.
        NewYear2020MoveData move;
        move.unit.playerIndex = playerIndex;
        move.unit.index = index;
        piece->Spawn(move);
        if (button) button->SetActive(false);
    } else {
        piece->Init(playerIndex, index);
        if (button) {
            // The tween ends later, when the button may be gone, so the callback holds a Ref and
            // tests it. Hiding waits until then, or the shrinking would not be seen.
            engine::Ref<engine::Object> shrinking(button);
            engine::Tweens::Scale(button->transform(), glm::vec3(0.0f), kButtonShrink)
                .SetEase(engine::Ease::OutExpo)
                .OnComplete([shrinking] {
                    if (shrinking) shrinking->SetActive(false);
                });
        }
    }
    return piece;
}

void BoardController::ClearBoard() {
    BoardObjects& objects = engine::Service<BoardObjects>();
    // Searches by type rather than through players, so a piece that the map does not list is
    // cleared as well.
    for (CharacterPlayer* piece : engine::FindObjectsOfType<CharacterPlayer>()) {
        // The place is told while the piece still exists.
        if (piece->currentPlace) piece->currentPlace->UserExit(piece);
        piece->currentPlace = nullptr;
        engine::Destroy(piece->gameObject());
    }
    objects.players.clear();
    for (const auto& button : objects.unitUIs) {
        if (!button) continue;
        // Killed before the reset: a shrink still running would scale the button down again and
        // hide it at its end.
        engine::Tweens::Kill(*button);
        button->transform().SetLocalScale(glm::vec3(1.0f));
        button->SetActive(true);
    }
    UpdatePreviewPosition(std::nullopt);
    // Set to 0 before StartPlaying, whose queue reads on from played_, so the new match plays from
    // its first event.
    played_ = 0;
    StartPlaying();
}

}  // namespace yut
