#pragma once
// The match as the server runs it, in one plain object per module (engine::Service<MatchState>()):
// the room and its members, the line-ups, whose turn and which phase it is, the moves the current
// throw allows, the user's selection, the catches, the results, and the authoritative board: where
// every unit stands, who carries it, whether it is home, on the board or finished, and whether it
// is a frog.
//
// The game layer's status manager turns every server message into one of the Apply calls below,
// in message order, exactly as the server applied it; the board and the screens read the state
// and subscribe to its reactive values. The board's pieces play the state's journal: the board
// events (steps, teleports, carries, catches, frog curses) in message order. The pieces may fall
// behind the journal, never ahead, and the state never waits for them.
//
//   auto& state = engine::Service<yut::MatchState>();
//   state.currentTurn.Subscribe([&](int seat) { ... }).AddTo(*this);
//   if (const auto* unit = state.units.Find("2_1"); unit && unit->where == UnitWhere::Board) ...
//
// A room record starts a new state (a new match, or the same one sent again from its start): the
// old room, line-ups, board, catches, allowed moves and results are gone, and `match` counts up so
// that the board and the screens start over. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/collections/OrderedMap.hpp"
#include "engine/reactive/ReactiveProperty.hpp"
#include "wire/GameRecords.hpp"

namespace yut {

enum class UnitWhere { Home, Board, Finished };

// One unit as the server's board has it.
struct UnitState {
    int32_t playerIndex = 0;
    int32_t index = 0;
    UnitWhere where = UnitWhere::Home;
    int32_t place = START_POSITION;  // the place it stands on while on the board
    std::string carrier;             // the unit key of the unit carrying it; empty when free
    bool frog = false;
};

// One thing that happened on the board, as the pieces play it.
struct BoardEvent {
    enum class Kind { Move, Teleport, Carry, Catch, Frog };
    Kind kind = Kind::Move;
    NewYear2020UnitData unit;   // the mover, the teleported unit, the carrier, the catcher, the updated unit
    NewYear2020UnitData other;  // the carried or the caught unit
    std::vector<int32_t> path;  // Move: the places stepped; Teleport: the destination
};

class MatchState {
public:
    using GameStartList = std::vector<NewYear2020GameStartData>;
    using MoveInfoList = std::vector<NewYear2020MoveInfoData>;
    using UnitList = std::vector<NewYear2020UnitData>;
    using EventEndList = std::vector<EventEndData>;

    // Counts the matches this module has been in; the board and screens start over when it moves.
    engine::ReactiveProperty<int> match{0};
    // The room as last entered; none before the room message.
    std::shared_ptr<UserRoomDetailData> roomDetailData;
    // The line-ups in game-index order; none until the game starts.
    engine::ReactiveProperty<std::shared_ptr<GameStartList>> newYear2020GameStartDatas;
    // Game index whose turn it is; -1 until the first turn.
    engine::ReactiveProperty<int> currentTurn{-1};
    // The phase (the state code of the last game state message: 100, 300, 301, 303); 0 before.
    engine::ReactiveProperty<int> phase{0};
    // Game index of the first player, from the start announcement (state 100).
    engine::ReactiveProperty<std::optional<int>> startPlayer;
    // The `index` of the user's selected unit; none when nothing is selected.
    engine::ReactiveProperty<std::optional<int>> selectedUnit;
    // 0 while a unit is selected on the panel or the board, none otherwise (nothing reads it).
    engine::ReactiveProperty<std::optional<int>> currentPosition;
    // The moves the current throw allows when they concern the user's side; none otherwise.
    std::shared_ptr<MoveInfoList> availablePath;
    // The catches of this match, oldest first ([0] the catcher, [1] the caught unit).
    std::vector<std::shared_ptr<UnitList>> catchList;
    // The results the current turn's player has thrown and not yet spent, oldest first (a NAK is
    // never banked); another player's throw phase starts it empty.
    std::vector<int> bankedResults;
    // The final results; none until the game ends.
    engine::ReactiveProperty<std::shared_ptr<EventEndList>> eventEndDatas;
    // Every unit of the line-ups by unit key ("2_1"), in game-index order.
    Kestrane::Common::OrderedMap<std::string, UnitState> units;
    // The match is watched, not played (a recording played again): its user never acts, so
    // IsMyTurn() stays false through the recorded seat's turns. Kept across matches.
    bool watchOnly = false;

    // The board events of this match in message order; a new match starts an empty journal.
    const std::vector<BoardEvent>& journal() const { return journal_; }

    // The member of the room whose userId is the linked session's user id (the first one in list
    // order); none without a room, a session or a match.
    const UserRoomMemberData* MyMemberData() const;
    bool IsMyTurn() const;
    const UnitState* Unit(int32_t playerIndex, int32_t index) const;

    // ---- the server's messages, in the order they came. A call that returns false changed
    // nothing: the message does not fit the state, and `why` says what is wrong.
    // 10001: a new state for this room.
    void EnterRoom(std::shared_ptr<UserRoomDetailData> room);
    // 30102: a phase of the game.
    void ApplyPhase(const EventStateData& state);
    // 30138: the line-ups; a second game start begins a new match in the same room.
    bool StartGame(std::shared_ptr<GameStartList> lineUps, std::string& why);
    // 30140: [thrower, result]: the result is banked for the thrower's turn.
    void ApplyThrow(int32_t thrower, int32_t result);
    // 30145: the allowed moves.
    bool ApplyMoveInfo(std::shared_ptr<MoveInfoList> moves, std::string& why);
    // 30141: a unit (a group's carrier) walks `movePath`; 42 at its end takes it and its
    // passengers off the board. The banked result it used up goes (SpentResult.hpp).
    bool ApplyMove(const NewYear2020MoveData& move, std::string& why);
    // 30142: [carrier, carried]: the carried unit and its passengers ride on the carrier.
    bool ApplyCarry(const UnitList& units, std::string& why);
    // 30143: [catcher, caught]: the caught unit and its passengers go home.
    bool ApplyCatch(std::shared_ptr<UnitList> units, std::string& why);
    // 30147: a unit (a group's carrier, or a unit called from home) is put on `place`.
    bool ApplyTeleport(int32_t playerIndex, int32_t index, int32_t place, std::string& why);
    // 30146: a unit's record replaces the line-up's; the frog curse comes or goes with it.
    bool ApplyUnitUpdate(const NewYear2020UnitData& unit, std::string& why);
    // 30148: the results.
    void End(std::shared_ptr<EventEndList> results);

    // Back to no match at all (a new game scene).
    void Reset();

private:
    void BeginMatch();
    UnitState* Find(const NewYear2020UnitData& unit, std::string& why);
    // The unit and every unit it carries.
    template <class F>
    void WithGroup(const UnitState& top, F&& f);

    std::vector<BoardEvent> journal_;
    int bankedSeat_ = -1;  // whose results bankedResults holds
};

}  // namespace yut
