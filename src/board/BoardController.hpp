#pragma once
// The board on the board's root object: it plays the match state's board journal with the pieces,
// and lights the places the selected unit may move to.
//
// The journal holds the board events of the match in message order (MatchState). The board
// plays them one after the other: a move's steps hop 0.25 s apart, a teleport, a carry, a catch
// or a frog curse plays at once, each after everything before it. A piece is made from
// BoardObjects' `playerTemplate` at `spawnPosition`, under `spawnParent`, when its unit's first move or
// teleport is played. When the journal is more than a few events ahead of the pieces (a whole
// log at once, a long pause) the board plays the backlog without animation, so the pieces snap
// to the state and then go on animating what comes. A new match clears the board at once: every
// piece goes and the user's unit buttons come back.
//
// On its first frame it collects every active Place below its object and subscribes to the
// selection; from then on every change of the selected unit first unlights the whole board, then
// lights the places of that unit's allowed move for the user's seat:
//
//   status->selectedUnit().SetValue(1);    // the places of unit 1's move light up
//   status->selectedUnit().SetValue({});   // all dark again, exit marker hidden
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class Object;
}  // namespace engine

namespace yut {

class CharacterPlayer;
class Place;
struct BoardEvent;

class BoardController : public engine::Component {
public:
    // Layout fields.
    engine::Object* spawnParent = nullptr;
    Place* spawnPosition = nullptr;
    std::vector<Place*> places;

    // Journal events the board may lag behind by and still animate; a longer backlog snaps.
    static constexpr std::size_t kAnimatedBacklog = 3;

    void UpdatePreviewPosition(std::optional<int> unit);
    // Walks `distance` steps along the places' `next` links from `place` and lights the place
    // reached.
    void FindSelectable(Place* place, int distance, int result);

    void Start() override;

    // Journal events played so far in this match.
    std::size_t Played() const { return played_; }
    // Whether the pieces have played the whole journal.
    bool CaughtUp() const;
    // Plays the rest of the journal at once, without animation: the pieces stand where the state
    // has them (the game end, after which the pieces are no longer the game's).
    void CatchUpNow();

private:
    void StartPlaying();
    engine::Routine PlayJournal();
    // Plays one event; a move's steps wait between them unless `snap`.
    engine::Routine PlayMove(BoardEvent event, bool snap);
    void PlayEvent(const BoardEvent& event, bool snap);
    CharacterPlayer* PieceOrNew(int32_t playerIndex, int32_t index, int code);
    void ClearBoard();

    std::size_t played_ = 0;
    // The move being animated (none between moves), whose piece a catch-up puts on its last place.
    BoardEvent* moving_ = nullptr;
};

}  // namespace yut
