#pragma once
// The client's one holder of the match's shared state, a scene-object service
// (NewYearGameStatusManager::Instance()): the room and its members, which member is the user,
// whose turn it is, the line-ups, the moves the current throw allows, the unit the user selected,
// the pieces on the board and the final results. It turns the server's room and game messages
// into state and publishes the state as reactive values; the board, pieces, panels and screens
// subscribe instead of polling. It sends nothing.
//
//   auto* status = yut::NewYearGameStatusManager::Instance();
//   status->currentTurn.Subscribe([this](int) { SetEnable(status->IsMyTurn()); }).AddTo(*this);
//
// The state itself is the module's MatchState (match/MatchState.hpp), one per runtime; this
// manager is the adapter from the server's messages to it, and its fields are views of the state
// (references to the state's values), so `Instance()->currentTurn` and
// `engine::Service<MatchState>().currentTurn` are one value. It registers with the observer hubs
// on its first frame, for eight codes in a fixed order (30145, 30141, 30102, 10001, 30138, 30147,
// 30143, 30148), then for the grouping (30142) and the unit update (30146), at the state's observer
// priority (ObserverPriority::State): ahead of the pieces and panels whenever they registered, so
// that a piece asking IsMyTurn() in its 30102 handler gets the new turn. When destroyed
// it first stops being Instance(), then its registrations end.
//
// The board plays the state's journal with the pieces (BoardController); the places, the unit
// buttons and the piece template of the scene are handed to the board (BoardObjects) when the
// scene starts. Panels are built by the screens; this file knows them by name only.
// Editor fields (set by the scene) are the plain public members marked "editor".
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardObjects.hpp"
#include "common/SingletonComponent.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/reactive/ReactiveProperty.hpp"
#include "match/MatchState.hpp"
#include "network/IDataObserver.hpp"
#include "wire/CommonRecords.hpp"
#include "wire/GameRecords.hpp"

namespace engine {
class Object;
class SceneTemplate;
}  // namespace engine

namespace yut {

class ProfileInfo;      // a player's panel on the game screen
class CharacterPlayer;  // a piece on the board
class BoardController;  // the board: spawn point and parent of new pieces

class NewYearGameStatusManager
    : public Kestrane::Common::SingletonComponent<NewYearGameStatusManager>,
      public Kestrane::Network::IDataObserver<std::vector<NewYear2020MoveInfoData>>,
      public Kestrane::Network::IDataObserver<NewYear2020MoveData>,
      public Kestrane::Network::IDataObserver<EventStateData>,
      public Kestrane::Network::IDataObserver<UserRoomDetailData>,
      public Kestrane::Network::IDataObserver<std::vector<NewYear2020GameStartData>>,
      public Kestrane::Network::IDataObserver<std::vector<Kestrane::Network::Int64ResponseData>>,
      public Kestrane::Network::IDataObserver<std::vector<NewYear2020UnitData>>,
      public Kestrane::Network::IDataObserver<std::vector<EventEndData>>,
      public Kestrane::Network::IDataObserver<NewYear2020UnitData> {
public:
    using MoveInfoList = std::vector<NewYear2020MoveInfoData>;
    using UnitList = std::vector<NewYear2020UnitData>;
    using GameStartList = std::vector<NewYear2020GameStartData>;
    using EventEndList = std::vector<EventEndData>;

    static constexpr int kSeats = 4;

    // The module's match state and board objects, which the fields below show.
    MatchState& state = engine::Service<MatchState>();
    BoardObjects& boardObjects = engine::Service<BoardObjects>();

    // Editor: the four panels as laid out on screen. Slot 2 is always the user's own panel, slot 0
    // the partner's, slot 3 the next seat's and slot 1 the previous one's (PanelSlot).
    std::array<engine::Ref<ProfileInfo>, kSeats> profilePanels;
    // Game index whose turn it is; -1 until the first turn.
    engine::ReactiveProperty<int>& currentTurn = state.currentTurn;
    // The `index` of the user's selected unit; none when nothing is selected.
    engine::ReactiveProperty<std::optional<int>>& selectedUnit = state.selectedUnit;
    // 0 while a unit is selected on the panel or the board, none otherwise (nothing reads it).
    engine::ReactiveProperty<std::optional<int>>& currentPosition = state.currentPosition;
    // Game index of the first player, from the start announcement (state 100).
    engine::ReactiveProperty<std::optional<int>>& startPlayer = state.startPlayer;
    // The line-ups in game-index order; none until the game starts.
    engine::ReactiveProperty<std::shared_ptr<GameStartList>>& newYear2020GameStartDatas =
        state.newYear2020GameStartDatas;
    // The room as last entered; none before the room message.
    std::shared_ptr<UserRoomDetailData>& roomDetailData = state.roomDetailData;
    // The pieces on the board by unit key ("2_1", UnitKey), in the order they were created.
    PlayerMap& players = boardObjects.players;
    // Editor: the board, whose spawn point and piece parent new pieces take.
    engine::Ref<BoardController> boardController;
    // Editor: the template a new piece is built from.
    std::shared_ptr<const engine::SceneTemplate> playerTemplate;
    // Editor: the user's unit buttons, by unit index.
    std::vector<engine::Ref<engine::Object>> unitUIs;
    // Editor: every place of the board; each object's name is its place number in decimal.
    std::vector<engine::Ref<engine::Object>> places;
    // The places by name, filled on the first frame.
    PlaceMap& placeMap = boardObjects.placeMap;
    // The moves the current throw allows when they concern the user's side; none otherwise.
    std::shared_ptr<MoveInfoList>& availablePath = state.availablePath;
    // The final results; none until the game ends.
    engine::ReactiveProperty<std::shared_ptr<EventEndList>>& eventEndDatas = state.eventEndDatas;
    // The catches of this match, oldest first ([0] the catcher, [1] the caught unit).
    std::vector<std::shared_ptr<UnitList>>& catchList = state.catchList;

    // The member of the room whose userId is the linked session's user id (the first one in list
    // order); none without a room, a session or a match.
    const UserRoomMemberData* MyMemberData() const;
    bool IsMyTurn() const;

    // The screen slot of a seat when the user sits at myIndex: (gameIndex - myIndex + 2) mod 4.
    static int PanelSlot(int gameIndex, int myIndex);
    // The slot of a member of the current room (by the room's myIndex); -1 without a room.
    int PanelSlot(const UserRoomMemberData& member) const;
    // The panel in the member's slot; none without a room or when the slot is empty.
    ProfileInfo* PanelOf(const UserRoomMemberData& member) const;

    // A unit's move: clears the user's selection when it is the user's unit and puts the move on
    // the state's board (the board's pieces play it).
    void MoveApply(const NewYear2020MoveData& move);

    void OnMessageReceieved(int code, std::shared_ptr<MoveInfoList> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<NewYear2020MoveData> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<EventStateData> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<UserRoomDetailData> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<GameStartList> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<std::vector<Kestrane::Network::Int64ResponseData>> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<UnitList> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<EventEndList> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<NewYear2020UnitData> data) override;

protected:
    void Awake() override;
    void Start() override;

private:
    void Register();
    void InitPanel(const UserRoomMemberData& member, const NewYear2020GameStartData& lineUp);
    void FillPlaceMap();
};

}  // namespace yut
