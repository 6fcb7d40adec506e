// The shared game state: the server's room and game messages, sent by a scripted server over
// loopback and delivered through the message client's hubs, turned into the manager's state and
// reactive values; the registration that puts the manager ahead of pieces and panels; messages it
// cannot apply logged and skipped.
#include "game/NewYearGameStatusManager.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Settings.hpp"
#include "engine/scene/ScenePath.hpp"
#include "game/HostHandlingManager.hpp"
#include "game/ModuleFixture.hpp"
#include "network/DataNotificationManager.hpp"
#include "network/SessionManager.hpp"
#include "report/MatchTranscript.hpp"
#include "screens/ProfileInfo.hpp"
#include "support/FramePump.hpp"
#include "support/TestServer.hpp"
#include "support/WireBody.hpp"

namespace yut {
namespace {

using Kestrane::Network::DataNotificationManager;
using Kestrane::Network::IDataObserver;
using Kestrane::Network::Int64ResponseData;
using Kestrane::Network::Observe;
using Status = NewYearGameStatusManager;

// Send() frames a payload under one of these codes and the hubs key their observer maps by the
// same number, so a code has to be paired with the record type the manager registers for it.
constexpr int kRoomEnter = 10001;
constexpr int kEventState = 30102;
constexpr int kGameStart = 30138;
constexpr int kMoveUnit = 30141;
constexpr int kCatchUnit = 30143;
constexpr int kMoveInfo = 30145;
constexpr int kTeleportUnit = 30147;
constexpr int kGameEnd = 30148;

// The id SetUp() logs in. The filler ids 101 to 104 have to stay different from it, because the
// manager finds the user's seat by comparing ids.
constexpr int64_t kUser = 7;

// A member's game index is its position in `userIds`. `myIndex` is stored as given and not checked
// against the list, so a test can build a room that lacks the user or holds them twice.
UserRoomDetailData Room(int myIndex, std::vector<int64_t> userIds) {
    UserRoomDetailData room;
    room.myIndex = myIndex;
    for (std::size_t i = 0; i < userIds.size(); ++i) {
        UserRoomMemberData member;
        member.gameIndex = static_cast<int32_t>(i);
        member.userId = userIds[i];
        member.userName = "player" + std::to_string(i);
        room.userList.push_back(member);
    }
    return room;
}

// The user (7) in seat `seat` of a full room.
UserRoomDetailData RoomWithUserAt(int seat) {
    // The user replaces the filler id at their seat, so seat 1 gives {101, 7, 103, 104}. The seat
    // must be 0 to 3, as the index is not checked.
    std::vector<int64_t> ids{101, 102, 103, 104};
    ids[static_cast<std::size_t>(seat)] = kUser;
    return Room(seat, ids);
}

// A phase message as the tests need it: the state and whose turn it names vary, while the duration
// is fixed and no expectation here depends on it.
EventStateData Phase(int state, int turnIndex) {
    EventStateData phase;
    phase.state = state;
    phase.duration = 15000;
    phase.turnData.turnIndex = turnIndex;
    return phase;
}

// Tests that care only about whose move it is leave the path at its default; a test that must tell
// one list from another passes its own.
NewYear2020MoveInfoData Move(int playerIndex, int unitIndex, std::vector<int32_t> path = {1, 2}) {
    return {playerIndex, unitIndex, std::move(path)};
}

// The two arguments are the parts UnitKey() joins, so Unit(0, 1) is the piece with key "0_1".
NewYear2020UnitData Unit(int playerIndex, int index) {
    NewYear2020UnitData unit;
    unit.playerIndex = playerIndex;
    unit.index = index;
    unit.tier = 1;
    return unit;
}

// Tests start with the client linked, the user logged in and the manager alive, but with no room:
// the room's messages are left to each test, so the state before them can be checked too.
class NewYearGameStatusManagerTest : public support::ModuleFixture {
protected:
    // The hook has to be set before SetUp() boots the module, since it is read when the game scene
    // is built. It runs again for every rebuild, so it must not count on being called once.
    NewYearGameStatusManagerTest() {
        // The scene file's manager, with a few places of its own (the board brings the real ones).
        extendGameScene = [](engine::Scene& scene) {
            auto& board = scene.CreateObject("Places");
            auto* status = engine::FindObjectByPath(scene, "GameStatus")->GetComponent<Status>();
            // Whatever the scene file lists is dropped, so the expected place map is exactly the
            // four names added next.
            status->places.clear();
            for (const char* name : {"40", "1", "2", "20"}) status->places.push_back(&scene.CreateObject(name, &board));
        };
    }

    // The order matters: the login travels over the link that BootAndLink() opens. A failed
    // assertion here keeps the test body from running, so tests may use status() without a check
    // of their own.
    void SetUp() override {
        BootAndLink();
        LogIn(kUser);
        ASSERT_NE(status(), nullptr);
    }

    // Looked up afresh on each call, so it gives the manager of the current scene, and null once
    // that one is destroyed.
    Status* status() const { return Status::Instance(); }

    // The assertion shows that the session's user was matched to a member of the room. If it fails
    // it returns from this helper only, and the calling test carries on.
    void EnterRoomAt(int seat) {
        Deliver(kRoomEnter, RoomWithUserAt(seat));
        ASSERT_NE(status()->MyMemberData(), nullptr);
    }
};

// -- Registration ---------------------------------------------------------------------------------

template <class T>
bool RegisteredFirst(int code, Status* status) {
    // Walks the code's registrations in order and judges by the first live one; ended ones may
    // still be listed ahead of it and do not count. No entry, or no live registration, gives
    // false.
    auto& hub = DataNotificationManager<T>::GetInstance();
    const auto it = hub.eventObserverMap.find(code);
    if (it == hub.eventObserverMap.end()) return false;
    for (const auto& registration : it->second.onMessageReceived) {
        // The manager implements several IDataObserver types, and each of those bases can sit at
        // its own address. The cast picks the one for T, which is the pointer to compare with the
        // hub's.
        if (registration.Alive()) return registration.observer == static_cast<IDataObserver<T>*>(status);
    }
    return false;
}

// The registrations are checked without pumping another frame: the frames SetUp() ran must have
// been enough for the manager to make them.
TEST_F(NewYearGameStatusManagerTest, OnItsFirstFrameItRegistersFirstForItsEightCodesAndMapsThePlaces) {
    EXPECT_TRUE(RegisteredFirst<std::vector<NewYear2020MoveInfoData>>(kMoveInfo, status()));
    EXPECT_TRUE(RegisteredFirst<NewYear2020MoveData>(kMoveUnit, status()));
    EXPECT_TRUE(RegisteredFirst<EventStateData>(kEventState, status()));
    EXPECT_TRUE(RegisteredFirst<UserRoomDetailData>(kRoomEnter, status()));
    EXPECT_TRUE(RegisteredFirst<std::vector<NewYear2020GameStartData>>(kGameStart, status()));
    EXPECT_TRUE(RegisteredFirst<std::vector<Int64ResponseData>>(kTeleportUnit, status()));
    EXPECT_TRUE(RegisteredFirst<std::vector<NewYear2020UnitData>>(kCatchUnit, status()));
    EXPECT_TRUE(RegisteredFirst<std::vector<EventEndData>>(kGameEnd, status()));

    // Collecting the names while iterating checks the map's order and size together, which single
    // lookups by key would not.
    std::vector<std::string> names;
    for (const auto& [name, place] : status()->placeMap) {
        ASSERT_TRUE(place);
        EXPECT_EQ(place->name, name);
        names.push_back(name);
    }
    // The map keeps the order of the places list. Sorted by name it would read "1", "2", "20",
    // "40", so the sample names tell the two orders apart.
    EXPECT_EQ(names, (std::vector<std::string>{"40", "1", "2", "20"}));
}

// A stand-in for a piece or panel: it registers on its own first frame, after the manager, and
// notes what the shared state says at the moment each message reaches it.
class LateObserver : public engine::Component,
                     public IDataObserver<UserRoomDetailData>,
                     public IDataObserver<EventStateData>,
                     public IDataObserver<std::vector<NewYear2020MoveInfoData>>,
                     public IDataObserver<std::vector<NewYear2020UnitData>>,
                     public IDataObserver<std::vector<EventEndData>> {
public:
    // One entry per message in the order they arrived, ending in "applied" or "NOT applied", so a
    // single comparison checks both the order and the state.
    std::vector<std::string> seen;

    // There is one hub per record type, so each payload needs its own Observe() call with its
    // code.
    void Start() override {
        Observe(DataNotificationManager<UserRoomDetailData>::GetInstance(), kRoomEnter, this).AddTo(*this);
        Observe(DataNotificationManager<EventStateData>::GetInstance(), kEventState, this).AddTo(*this);
        Observe(DataNotificationManager<std::vector<NewYear2020MoveInfoData>>::GetInstance(), kMoveInfo, this)
            .AddTo(*this);
        Observe(DataNotificationManager<std::vector<NewYear2020UnitData>>::GetInstance(), kCatchUnit, this)
            .AddTo(*this);
        Observe(DataNotificationManager<std::vector<EventEndData>>::GetInstance(), kGameEnd, this).AddTo(*this);
    }
    // Comparing pointers asks for more than equal contents: the manager must hold the very record
    // being delivered, and hold it before this call.
    void OnMessageReceieved(int, std::shared_ptr<UserRoomDetailData> data) override {
        Note("room", Status::Instance()->roomDetailData == data);
    }
    // Counts as applied only if the phase names the user's own seat, as IsMyTurn() has to hold as
    // well; the test therefore puts the user at seat 1 and sends seat 1.
    void OnMessageReceieved(int, std::shared_ptr<EventStateData> data) override {
        Note("turn",
             Status::Instance()->currentTurn.Value() == data->turnData.turnIndex && Status::Instance()->IsMyTurn());
    }
    void OnMessageReceieved(int, std::shared_ptr<std::vector<NewYear2020MoveInfoData>> data) override {
        Note("moves", Status::Instance()->availablePath == data);
    }
    // Catches queue up, so the one being delivered must be the newest entry. The empty check comes
    // first because back() on an empty vector is undefined.
    void OnMessageReceieved(int, std::shared_ptr<std::vector<NewYear2020UnitData>> data) override {
        Note("catch", !Status::Instance()->catchList.empty() && Status::Instance()->catchList.back() == data);
    }
    void OnMessageReceieved(int, std::shared_ptr<std::vector<EventEndData>> data) override {
        Note("end", Status::Instance()->eventEndDatas.Value() == data);
    }

private:
    void Note(const char* what, bool applied) {
        seen.push_back(std::string(what) + (applied ? " applied" : " NOT applied"));
    }
};

std::vector<NewYear2020GameStartData> LineUps(std::size_t count);

TEST_F(NewYearGameStatusManagerTest, AnObserverThatRegistersLaterFindsEachMessageAppliedAlready) {
    // The piece joins a scene that already runs. The frame after it lets Start() register before
    // the first message is sent; without that its notes could miss messages.
    auto* late = module->runtime().CreateObject("Piece").AddComponent<LateObserver>();
    pump->Step(0.0);

    Send(kRoomEnter, RoomWithUserAt(1));
    // This message leaves no note, because LateObserver does not observe its code: six messages go
    // out and five entries are expected.
    Send(kGameStart, LineUps(4));
    Send(kEventState, Phase(300, 1));
    Send(kMoveInfo, std::vector{Move(1, 0)});
    Send(kCatchUnit, std::vector{Unit(1, 0), Unit(0, 1)});
    Send(kGameEnd, std::vector<EventEndData>(4));
    // One delivery for the whole batch: no test code runs between the messages, so the manager has
    // to be up to date for each one as it is handed on.
    Deliver();

    EXPECT_EQ(late->seen, (std::vector<std::string>{"room applied", "turn applied", "moves applied", "catch applied",
                                                    "end applied"}));
}

// Whether any registration (live or not) for the code names the observer.
template <class T>
bool HoldsRegistration(int code, const IDataObserver<T>* observer) {
    // Unlike RegisteredFirst() this does not ask whether a registration is alive, so one that has
    // ended but is still listed counts as held. A false result means the entry is really gone.
    auto& map = DataNotificationManager<T>::GetInstance().eventObserverMap;
    const auto it = map.find(code);
    if (it == map.end()) return false;
    for (const auto& registration : it->second.onMessageReceived) {
        if (registration.observer == observer) return true;
    }
    return false;
}

TEST_F(NewYearGameStatusManagerTest, DestroyedItStopsBeingTheInstanceAndEndsItsRegistrations) {
    EnterRoomAt(1);
    Status* dying = status();
    engine::Destroy(dying->gameObject());
    // The frame lets the destruction go through before the checks that follow.
    pump->Step(0.0);

    EXPECT_EQ(status(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[Singleton] NewYearGameStatusManager is null"));
    EXPECT_FALSE(HoldsRegistration<std::vector<NewYear2020MoveInfoData>>(kMoveInfo, dying));
    EXPECT_FALSE(HoldsRegistration<NewYear2020MoveData>(kMoveUnit, dying));
    EXPECT_FALSE(HoldsRegistration<EventStateData>(kEventState, dying));
    EXPECT_FALSE(HoldsRegistration<UserRoomDetailData>(kRoomEnter, dying));
    EXPECT_FALSE(HoldsRegistration<std::vector<NewYear2020GameStartData>>(kGameStart, dying));
    EXPECT_FALSE(HoldsRegistration<std::vector<Int64ResponseData>>(kTeleportUnit, dying));
    EXPECT_FALSE(HoldsRegistration<std::vector<NewYear2020UnitData>>(kCatchUnit, dying));
    EXPECT_FALSE(HoldsRegistration<std::vector<EventEndData>>(kGameEnd, dying));

    Deliver(kEventState, Phase(300, 1));  // nobody hears it, and nothing breaks
    EXPECT_TRUE(Socket()->IsConnected());
}

// -- Room and members ----------------------------------------------------------------------------

TEST_F(NewYearGameStatusManagerTest, PanelSlotsPutTheUserInSlotTwoAndThePartnerInSlotZero) {
    // The expected slots follow (seat - myIndex + 2) mod 4. With the user at seat 1, seat 0 gives
    // 1, seat 1 gives 2, seat 2 gives 3 and seat 3 gives 4, which wraps to 0.
    EnterRoomAt(1);
    // A reference into the room record the manager holds now. A further room message would replace
    // that record, so none may be delivered while `members` is in use.
    const auto& members = status()->roomDetailData->userList;
    std::vector<int> slots;
    for (const auto& member : members) slots.push_back(status()->PanelSlot(member));
    EXPECT_EQ(slots, (std::vector<int>{1, 2, 3, 0}));
    // The scene's panel in the user's corner is the user's; an empty slot gives none, not a crash.
    auto* own = engine::FindObjectByPath(module->runtime().activeScene(), "Canvas/ProfilePanels/ProfilePanel2");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(status()->PanelOf(members[1]), own->GetComponent<ProfileInfo>());
    status()->profilePanels[2] = nullptr;
    EXPECT_EQ(status()->PanelOf(members[1]), nullptr);

    struct Case {
        int myIndex;
        std::vector<int> slots;  // of game indices 0..3
    };
    // The remaining seats of the user cover the wrap at both ends: with myIndex 0, seat 2 gives 4
    // and becomes 0; with myIndex 3, seat 0 gives -1 and becomes 3.
    for (const Case& c : {Case{0, {2, 3, 0, 1}}, Case{2, {0, 1, 2, 3}}, Case{3, {3, 0, 1, 2}}}) {
        SCOPED_TRACE(c.myIndex);
        for (int seat = 0; seat < 4; ++seat)
            EXPECT_EQ(Status::PanelSlot(seat, c.myIndex), c.slots[static_cast<std::size_t>(seat)]);
    }
}

// -- Game start -----------------------------------------------------------------------------------

std::vector<NewYear2020GameStartData> LineUps(std::size_t count) {
    // One line-up per seat from 0 upwards, with units 0 and 1. A count below the room's size makes
    // a list that leaves the last seats out: LineUps(3) has nothing for seat 3.
    std::vector<NewYear2020GameStartData> lineUps(count);
    for (std::size_t i = 0; i < count; ++i) {
        lineUps[i].index = static_cast<int32_t>(i);
        lineUps[i].units = {Unit(static_cast<int>(i), 0), Unit(static_cast<int>(i), 1)};
    }
    return lineUps;
}

// Each member's panel (by the slot rule) takes that member, the line-ups are published and the
// music starts; a list that does not cover the room is logged and changes nothing.
TEST_F(NewYearGameStatusManagerTest, GameStartFillsEachMembersPanelPublishesTheLineUpsAndStartsTheMusic) {
    // The room has to come first, as the line-ups are measured against its members.
    EnterRoomAt(1);
    auto* music = HostHandlingManager::MainCameraAudio();
    ASSERT_NE(music, nullptr);
    music->clip = engine::AudioClip::Named("bgm_newyear");  // the scene ships no music yet
    ASSERT_FALSE(music->isPlaying());

    // The short list goes first, while nothing is published or playing, so any effect it had would
    // show. The full list after it then proves that a refused one does not block the next.
    Deliver(kGameStart, LineUps(3));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "3 line-ups for a room of 4 members"));
    EXPECT_EQ(status()->newYear2020GameStartDatas.Value(), nullptr);
    EXPECT_FALSE(music->isPlaying());

    Deliver(kGameStart, LineUps(4));
    ASSERT_NE(status()->newYear2020GameStartDatas.Value(), nullptr);
    EXPECT_EQ(status()->newYear2020GameStartDatas.Value()->size(), 4u);
    EXPECT_TRUE(music->isPlaying());
    for (const auto& member : status()->roomDetailData->userList) {
        SCOPED_TRACE(member.gameIndex);
        ProfileInfo* panel = status()->PanelOf(member);
        ASSERT_NE(panel, nullptr);
        // The panel's member is optional, so its presence is asserted before it is read.
        ASSERT_TRUE(panel->memberData.has_value());
        EXPECT_EQ(panel->memberData->userId, member.userId);
    }
    // The user sits at game index 1: own panel in slot 2, the partner (3) in slot 0.
    EXPECT_EQ(status()->profilePanels[2]->memberData->gameIndex, 1);
    EXPECT_EQ(status()->profilePanels[0]->memberData->gameIndex, 3);
}

TEST_F(NewYearGameStatusManagerTest, MyMemberDataIsTheFirstMemberWithTheSessionUserAndFollowsTheLatestRoom) {
    EXPECT_EQ(status()->MyMemberData(), nullptr) << "no room yet";
    EXPECT_FALSE(status()->IsMyTurn());

    // The user's id stands at game indices 2 and 3, and the first match wins, which gives 2.
    Deliver(kRoomEnter, Room(2, {101, 102, kUser, kUser}));
    ASSERT_NE(status()->MyMemberData(), nullptr);
    EXPECT_EQ(status()->MyMemberData()->gameIndex, 2);

    // This room says myIndex 0, and seat 0 holds user 101. The result is still null, because the
    // lookup goes by the session's user id and not by myIndex.
    Deliver(kRoomEnter, Room(0, {101, 102, 103, 104}));
    EXPECT_EQ(status()->roomDetailData->userList[0].userId, 101) << "the room is replaced";
    EXPECT_EQ(status()->MyMemberData(), nullptr) << "the user is not in it";
}

// -- Phases --------------------------------------------------------------------------------------

TEST_F(NewYearGameStatusManagerTest, TheStartAnnouncementNamesTheFirstPlayerWithoutStartingATurn) {
    EnterRoomAt(1);
    std::vector<std::optional<int>> starts;
    // Subscribing reports the current value at once, so the record starts with an empty value
    // before the 2 that the message brings.
    auto sub = status()->startPlayer.Subscribe([&](const std::optional<int>& v) { starts.push_back(v); });
    Deliver(kEventState, Phase(100, 2));
    EXPECT_EQ(status()->startPlayer.Value(), 2);
    // The turn keeps its starting value of -1: state 100 names who begins but hands the turn to
    // nobody.
    EXPECT_EQ(status()->currentTurn.Value(), -1);
    EXPECT_EQ(starts, (std::vector<std::optional<int>>{std::nullopt, 2}));
}

TEST_F(NewYearGameStatusManagerTest, APhaseOfTheUsersTurnKeepsTheSelectionAndAnyOtherClearsIt) {
    EnterRoomAt(1);
    std::vector<int> turns;
    auto sub = status()->currentTurn.Subscribe([&](int turn) { turns.push_back(turn); });

    struct Step {
        int state, turnIndex;
        bool selectBefore;
        int turnAfter;
        bool selectionKept;
    };
    // The rows run in order on one manager, each starting from the turn the row before left. In
    // the fifth, state 100 names the user's seat while the turn is 2: the turn stays 2 and the
    // selection is cleared, so what counts is the current turn, not the seat in the message.
    const Step steps[] = {
        {300, 1, true, 1, true},   // the user's throw
        {301, 1, true, 1, true},   // still the user's turn: no new turn value either
        {100, 0, true, 1, true},   // an announcement while it is the user's turn
        {300, 2, true, 2, false},  // another player's throw
        {100, 1, true, 2, false},  // an announcement outside the user's turn
        {303, 1, true, 1, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.state) + " for seat " + std::to_string(s.turnIndex));
        // Selected again before each phase, because the row before may have cleared it and a kept
        // selection could not be told from a missing one.
        if (s.selectBefore) status()->selectedUnit.SetValue(0);
        Deliver(kEventState, Phase(s.state, s.turnIndex));
        EXPECT_EQ(status()->currentTurn.Value(), s.turnAfter);
        EXPECT_EQ(status()->selectedUnit.Value().has_value(), s.selectionKept);
        EXPECT_EQ(status()->IsMyTurn(), s.turnAfter == 1);
    }
    // The -1 comes from subscribing, the first 1 from the first row, the 2 from the fourth and the
    // last 1 from the sixth. The other three rows leave the value as it was and add nothing.
    EXPECT_EQ(turns, (std::vector<int>{-1, 1, 2, 1})) << "subscribers hear changes only";
}

// -- Allowed moves -------------------------------------------------------------------------------

TEST_F(NewYearGameStatusManagerTest, MovesAreKeptWhenTheyAreTheUsersOrIncludeThePartnersAndTheSelectionStartsOver) {
    EnterRoomAt(1);  // partner 3, opponents 0 and 2
    struct Case {
        const char* name;
        std::vector<NewYear2020MoveInfoData> moves;
        bool kept;
    };
    // A list is kept if its first move is the user's or if some move in it is the partner's. {0,
    // 2, 3} passes through its third move; {2, 1} fails, because the user's own move counts in
    // first place only.
    const Case cases[] = {
        {"the user's first", {Move(1, 0), Move(1, 1)}, true},
        {"an opponent's first, the partner's later", {Move(0, 0), Move(2, 1), Move(3, 1)}, true},
        {"the partner's alone", {Move(3, 0)}, true},
        {"an opponent's first, no partner's", {Move(0, 0), Move(2, 1)}, false},
        {"an opponent's first, the user's later", {Move(2, 0), Move(1, 1)}, false},
        {"none", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Deliver(kMoveInfo, std::vector{Move(1, 0, {5})});  // a kept list to start from
        ASSERT_NE(status()->availablePath, nullptr);
        status()->selectedUnit.SetValue(1);

        // The list from before has one move with path {5}, while the cases use the default {1, 2}.
        // Even for the one-move case the path comparison below shows that the list was replaced
        // and not left over.
        Deliver(kMoveInfo, c.moves);
        EXPECT_FALSE(status()->selectedUnit.Value().has_value());
        if (c.kept) {
            ASSERT_NE(status()->availablePath, nullptr);
            // The size is asserted before back() is used, and it also shows that opponents' moves
            // are not filtered out of a kept list.
            ASSERT_EQ(status()->availablePath->size(), c.moves.size()) << "the whole list";
            EXPECT_EQ(status()->availablePath->back().playerIndex, c.moves.back().playerIndex);
            EXPECT_EQ(status()->availablePath->back().movePath, c.moves.back().movePath);
        } else {
            // A refused list also takes away the one kept before it, so moves from an earlier
            // phase cannot be chosen any more.
            EXPECT_EQ(status()->availablePath, nullptr);
        }
    }
}

// The board lights places from availablePath when the selection changes: on a kept list it must
// already see the new moves, on a dropped one the selection is cleared first.
TEST_F(NewYearGameStatusManagerTest, TheSelectionIsClearedAfterNewMovesAreKeptAndBeforeMovesAreDropped) {
    EnterRoomAt(1);
    std::vector<std::size_t> pathsSeen;
    status()->selectedUnit.SetValue(0);
    // Notes how many moves are visible at the moment the selection is cleared, with 0 for no list.
    // The selection is 0 when this subscribes, so the immediate first call adds nothing.
    auto sub = status()->selectedUnit.Subscribe([&](const std::optional<int>& unit) {
        if (!unit) pathsSeen.push_back(status()->availablePath ? status()->availablePath->size() : 0);
    });
    Deliver(kMoveInfo, std::vector{Move(1, 0), Move(1, 1)});
    // Subscribers hear changes only, so something must be selected again for the next clearing to
    // be noticed.
    status()->selectedUnit.SetValue(0);
    Deliver(kMoveInfo, std::vector{Move(0, 0)});
    // The first 2 means the new list was already in place when the selection was cleared, the
    // second that the old list was still there. Had either order been reversed, its entry would be
    // 0.
    EXPECT_EQ(pathsSeen, (std::vector<std::size_t>{2, 2}));
    EXPECT_EQ(status()->availablePath, nullptr);
}

TEST_F(NewYearGameStatusManagerTest, MovesThatCannotBeAppliedAreLoggedWithTheirCodeAndSkipped) {
    // The user is logged in but no room has been delivered, so there is nobody to tell the user's
    // moves from the partner's.
    Deliver(kMoveInfo, std::vector{Move(1, 0)});
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error,
                     "RESPONSE_CODE_NEWYEAR2020_MOVE_INFO (30145) skipped: the room is not known yet (1 moves)"));
    EXPECT_EQ(status()->availablePath, nullptr);

    // The room is known now, but none of its ids is the user's. Its myIndex of 1 does not make up
    // for that: the move of seat 1 is skipped as well.
    Deliver(kRoomEnter, Room(1, {101, 102, 103, 104}));
    Deliver(kMoveInfo, std::vector{Move(1, 0), Move(3, 1)});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "(30145) skipped: user 7 is not a member of the room (2 moves)"));
    EXPECT_EQ(status()->availablePath, nullptr);

    // The module keeps going: the next messages are handled.
    EnterRoomAt(1);
    Deliver(kMoveInfo, std::vector{Move(1, 0)});
    ASSERT_NE(status()->availablePath, nullptr);
    EXPECT_TRUE(Socket()->IsConnected());
}

// Before the login record there is no user to match against the room.
class NewYearGameStatusManagerUnlinkedTest : public NewYearGameStatusManagerTest {
protected:
    // Leaves out the login that the base class does, so the manager runs with a link but without a
    // session user.
    void SetUp() override { BootAndLink(); }
};

TEST_F(NewYearGameStatusManagerUnlinkedTest, MovesBeforeTheSessionIsLinkedAreSkippedAndLaterOnesKept) {
    ASSERT_NE(status(), nullptr);
    Deliver(kRoomEnter, RoomWithUserAt(1));
    Deliver(kMoveInfo, std::vector{Move(1, 0)});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "(30145) skipped: the session is not linked yet, so the user is unknown (1 moves)"));
    EXPECT_EQ(status()->availablePath, nullptr);

    server.SendFrame(Login, 0, support::LoginBody(kUser));
    // The room is not sent again: the record delivered before the login was kept, and the user is
    // matched against it as soon as the session knows them.
    ASSERT_TRUE(pump->Until([&] { return status()->MyMemberData() != nullptr; }));
    Deliver(kMoveInfo, std::vector{Move(1, 0)});
    EXPECT_NE(status()->availablePath, nullptr);
}

// -- Catches and the end -------------------------------------------------------------------------

TEST_F(NewYearGameStatusManagerTest, CatchesWaitInArrivalOrderAndOneWithoutACaughtUnitIsSkipped) {
    EnterRoomAt(1);
    Send(kGameStart, LineUps(4));
    Send(kCatchUnit, std::vector{Unit(1, 0), Unit(0, 1)});
    // The faulty catch sits between two good ones, so the test also shows that skipping it neither
    // drops the catch before it nor stops the one after it.
    Send(kCatchUnit, std::vector{Unit(2, 1)});
    Send(kCatchUnit, std::vector{Unit(1, 0), Unit(2, 0)});
    Deliver();

    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "RESPONSE_CODE_NEWYEAR2020_CATCH_UNIT (30143) skipped: a catch names the catcher and the "
                             "caught unit; this one names 1 units"));
    ASSERT_EQ(status()->catchList.size(), 2u);
    // Both kept catches have the same catcher, so the caught unit at index 1 is what tells them
    // apart and shows their order.
    EXPECT_EQ(UnitKey((*status()->catchList[0])[1]), "0_1");
    EXPECT_EQ(UnitKey((*status()->catchList[1])[1]), "2_0");
}

TEST_F(NewYearGameStatusManagerTest, TheGameEndLetsGoOfThePiecesAndPublishesTheResults) {
    EnterRoomAt(1);
    // Only the keys matter here: the entries are empty, which is enough to see whether the map is
    // cleared.
    status()->players["1_0"] = {};
    status()->players["2_1"] = {};
    int published = 0;
    // The immediate call on subscribing passes a null list and adds 0, so a final count of 1 means
    // the results were published exactly once.
    auto sub = status()->eventEndDatas.Subscribe([&](const auto& results) { published += results != nullptr; });

    std::vector<EventEndData> results(4);
    for (int i = 0; i < 4; ++i) {
        // Each seat gets values of its own: seat 3 has 30 points and, like its partner at seat 1,
        // is a winner. Reading 30 at position 3 shows that the order was preserved.
        results[static_cast<std::size_t>(i)].playerIndex = i;
        results[static_cast<std::size_t>(i)].gamePoint = 10 * i;
        results[static_cast<std::size_t>(i)].isWinner = i % 2 == 1;
    }
    Deliver(kGameEnd, results);

    EXPECT_TRUE(status()->players.empty());
    ASSERT_NE(status()->eventEndDatas.Value(), nullptr);
    EXPECT_EQ(status()->eventEndDatas.Value()->size(), 4u);
    EXPECT_EQ((*status()->eventEndDatas.Value())[3].gamePoint, 30);
    EXPECT_EQ(published, 1);
}

// -- A whole match -------------------------------------------------------------------------------

// Against the reference server and its bots: the manager follows a real match from the room to the
// results without a complaint.
TEST(NewYearGameStatusManagerMatchTest, FollowsAWholeMatchAgainstTheReferenceServer) {
    using namespace std::chrono_literals;
    auto config = support::TestServer::FastConfig();
    config.throwTime = 20ms;
    config.moveTime = 20ms;
    // The room fills with bots a moment after the user has linked, so that the game's messages
    // come after the login record has been taken in (messages that reach the client in the same
    // frame as the login find no session yet).
    config.fillWait = 100ms;
    support::TestServer server(config);
    // Created before the module, so that complaints logged while it is built and booted are caught
    // too.
    engine::LogCapture log;

    // The added component is what brings the match to its close: the loop below waits for the
    // module to finish, and nothing else in this test asks it to.
    ModuleHost module{ModuleHost::Options{[](engine::Scene& scene) {
        scene.CreateObject("Transcript").AddComponent<MatchTranscript>()->closeOnGameEnd = true;
    }}};
    // The language choice is remembered in a settings file of this test's own.
    const std::string settings = ::testing::TempDir() + "yut-status-match-settings.json";
    // Set once the module exists, because its runtime owns the settings service, and before
    // Boot(), so that the run uses this file from the start.
    engine::Settings::SetPath(settings);
    module.Boot();
    // The lines have a fixed order: token, address, music, sound, language, port. The port has to
    // stay the sixth.
    module.SendSessionEvent(server.Token(kUser, "mina") + "\n127.0.0.1\nTrue\nTrue\nen\n" +
                            std::to_string(server.Port()));

    // The game scene is built twice (once more when the session text arrives): follow the manager
    // of the scene that plays.
    engine::Ref<Status> watched;
    engine::Subscription watch;
    std::vector<int> turns;
    // Shared pointers of the test's own, so that the last room and the results can still be read
    // after the match is over, whatever becomes of the scene.
    std::shared_ptr<UserRoomDetailData> room;
    std::shared_ptr<std::vector<EventEndData>> results;
    bool seenConnected = false;
    ASSERT_TRUE(support::WaitUntil([&] { return module.IsFinished(); },
                                   [&] {
                                       auto sockets = engine::FindObjectsOfType<Kestrane::Network::SocketManager>();
                                       const bool connected = !sockets.empty() && sockets.front()->IsConnected();
                                       // The connection event is raised in a fixed step, so the
                                       // frame in which the link comes up or goes down is given
                                       // that length. Other frames have no length, which leaves
                                       // the pace of the match to the server.
                                       module.Step(connected != seenConnected ? engine::Runtime::kFixedDeltaTime : 0.0);
                                       seenConnected = connected;
                                       const auto found = engine::FindObjectsOfType<Status>();
                                       // Subscribes only when a different manager turns up. Doing
                                       // so on every frame would add the current turn to the
                                       // record each time.
                                       if (!found.empty() && watched.get() != found.front()) {
                                           watched = found.front();
                                           watch =
                                               watched->currentTurn.Subscribe([&](int turn) { turns.push_back(turn); });
                                       }
                                       if (watched) {
                                           room = watched->roomDetailData;
                                           // Takes over a list only when there is one, so results
                                           // once seen are not overwritten by null.
                                           if (watched->eventEndDatas.Value()) results = watched->eventEndDatas.Value();
                                       }
                                       // Gives other threads a chance to run between frames, as
                                       // the loop itself never sleeps.
                                       std::this_thread::yield();
                                   },
                                   std::chrono::seconds(60)));

    ASSERT_NE(room, nullptr);
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->size(), room->userList.size());
    // The first entry is the value on subscribing, so more than four entries mean at least four
    // changes of turn.
    ASSERT_GT(turns.size(), 4u);
    EXPECT_EQ(turns.front(), -1);
    // Starts at 1 because entry 0 is the -1 from before the first turn. After that the turn must
    // name one of the seats 0 to 3 and never fall back to -1.
    for (std::size_t i = 1; i < turns.size(); ++i) {
        EXPECT_GE(turns[i], 0);
        EXPECT_LT(turns[i], 4);
    }
    // This test runs without the SDL backend, so the scene's SVG pictures cannot be decoded; that
    // is the only complaint allowed.
    for (const auto& entry : log.Entries()) {
        // Warnings and lower levels are let through; an error that is not excused below fails the
        // test.
        if (entry.level != engine::LogLevel::Error) continue;
        if (entry.text.find("no decoder for .svg images is installed") != std::string::npos) continue;
        // Does not stop the loop, so one run reports every unexpected error.
        ADD_FAILURE() << entry.text;
    }
    std::remove(settings.c_str());
}

}  // namespace
}  // namespace yut
