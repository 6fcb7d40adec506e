// The match state applies the server's board messages as the server's rules do, and a room record
// starts it over.
#include <gtest/gtest.h>

#include "match/MatchState.hpp"

namespace yut {
namespace {

// Only the seat, the index and the skill codes are set. The state finds its own unit by the first
// two, as the key "player_index", so Unit(2, 0) stands for "2_0".
NewYear2020UnitData Unit(int player, int index, std::vector<int32_t> skills = {}) {
    NewYear2020UnitData unit;
    unit.playerIndex = player;
    unit.index = index;
    unit.skills = std::move(skills);
    return unit;
}

// The path lists the squares in the order they are stepped on, and its last entry is where the
// unit ends up: {1, 2, 3} leaves it on 3.
NewYear2020MoveData Move(int player, int index, std::vector<int32_t> path) {
    NewYear2020MoveData move;
    move.unit = Unit(player, index);
    move.movePath = std::move(path);
    return move;
}

// Each test starts in a running match of four seats with units 0 and 1 each, so keys run from
// "0_0" to "3_1" and an index of 2 or more names no unit.
class MatchStateTest : public ::testing::Test {
protected:
    MatchStateTest() {
        // The room comes first: the state takes over this record as roomDetailData, which the next
        // line resizes to the four seats the line-ups are for.
        state.EnterRoom(std::make_shared<UserRoomDetailData>());
        state.roomDetailData->userList.resize(4);
        auto lineUps = std::make_shared<MatchState::GameStartList>(4);
        for (int seat = 0; seat < 4; ++seat) {
            (*lineUps)[static_cast<std::size_t>(seat)].units = {Unit(seat, 0), Unit(seat, 1)};
        }
        std::string why;
        EXPECT_TRUE(state.StartGame(lineUps, why)) << why;
    }

    // The lookup result is dereferenced unchecked, so ask only for units that are in the line-ups.
    const UnitState& At(int player, int index) const { return *state.Unit(player, index); }

    MatchState state;
    std::string why;
};

TEST_F(MatchStateTest, MovesCarriesCatchesTeleportsAndFinishesPutTheUnitsWhereTheServerHasThem) {
    ASSERT_TRUE(state.ApplyMove(Move(0, 0, {1, 2, 3}), why));
    ASSERT_TRUE(state.ApplyMove(Move(2, 0, {1, 2, 3}), why));
    // The carrier is listed first and its passengers after it. Both units already stand on 3.
    ASSERT_TRUE(state.ApplyCarry({Unit(2, 0), Unit(0, 0)}, why));
    EXPECT_EQ(At(0, 0).carrier, "2_0");
    ASSERT_TRUE(state.ApplyMove(Move(2, 0, {4, 5}), why));
    EXPECT_EQ(At(0, 0).place, 5) << "a passenger rides along";
    EXPECT_EQ(At(2, 0).place, 5);

    ASSERT_TRUE(state.ApplyMove(Move(1, 0, {1, 2, 3, 4, 5}), why));
    // The catcher comes first, then the caught. Only 2_0 is named here, yet its passenger 0_0 has
    // to go home too.
    ASSERT_TRUE(
        state.ApplyCatch(std::make_shared<MatchState::UnitList>(MatchState::UnitList{Unit(1, 0), Unit(2, 0)}), why));
    for (const auto* key : {"2_0", "0_0"}) {
        const UnitState& unit = *state.units.Find(key);
        EXPECT_EQ(unit.where, UnitWhere::Home) << key << " goes home with its carrier";
        EXPECT_TRUE(unit.carrier.empty());
    }
    ASSERT_TRUE(state.ApplyTeleport(1, 0, 22, why));
    EXPECT_EQ(At(1, 0).place, 22);
    ASSERT_TRUE(state.ApplyUnitUpdate(Unit(1, 0, {USER_JOB_FROG}), why));
    EXPECT_TRUE(At(1, 0).frog);
    // EXIT_POSITION at the end of the path finishes the unit. It was made a frog just before, so
    // the check that the flag is cleared has something to clear.
    ASSERT_TRUE(state.ApplyMove(Move(1, 0, {23, 24, 40, EXIT_POSITION}), why));
    EXPECT_EQ(At(1, 0).where, UnitWhere::Finished);
    EXPECT_FALSE(At(1, 0).frog) << "a unit that finishes is itself again";

    // Five moves, a carry, a catch, a teleport and a unit update make nine. Counted from 0, the
    // carry is entry 2 and the catch entry 5.
    ASSERT_EQ(state.journal().size(), 9u) << "every board message, in order";
    EXPECT_EQ(state.journal()[2].kind, BoardEvent::Kind::Carry);
    EXPECT_EQ(state.journal()[5].kind, BoardEvent::Kind::Catch);
    EXPECT_EQ(state.catchList.size(), 1u);
}

TEST_F(MatchStateTest, MessagesThatDoNotFitTheStateChangeNothing) {
    EXPECT_FALSE(state.ApplyMove(Move(0, 5, {1}), why));
    EXPECT_EQ(why, "the line-ups hold no unit 0_5");
    // In turn: a move without squares, a carry without a passenger, a unit carrying itself, a
    // catch with nobody caught, and a teleport of an unknown unit.
    EXPECT_FALSE(state.ApplyMove(Move(0, 0, {}), why));
    EXPECT_FALSE(state.ApplyCarry({Unit(0, 0)}, why));
    EXPECT_FALSE(state.ApplyCarry({Unit(0, 0), Unit(0, 0)}, why));
    EXPECT_FALSE(state.ApplyCatch(std::make_shared<MatchState::UnitList>(MatchState::UnitList{Unit(0, 0)}), why));
    EXPECT_FALSE(state.ApplyTeleport(3, 9, 22, why));
    EXPECT_TRUE(state.journal().empty());
    EXPECT_TRUE(state.catchList.empty());
}

TEST_F(MatchStateTest, ARoomRecordOrASecondGameStartBeginsANewMatchWithNothingOfTheOld) {
    // Everything checked after EnterRoom is first given a value here, or the checks would pass on
    // a state that was never used.
    ASSERT_TRUE(state.ApplyMove(Move(0, 0, {1}), why));
    ASSERT_TRUE(
        state.ApplyCatch(std::make_shared<MatchState::UnitList>(MatchState::UnitList{Unit(1, 0), Unit(0, 0)}), why));
    state.availablePath = std::make_shared<MatchState::MoveInfoList>(1);
    state.selectedUnit.SetValue(1);
    state.currentTurn.SetValue(2);
    state.eventEndDatas.SetValue(std::make_shared<MatchState::EventEndList>(4));
    // Read after the fixture's own game start. Entering the room adds one, the first start in that
    // room adds none, and the second start adds one more, hence before + 2 at the end.
    const int before = state.match.Value();

    auto room = std::make_shared<UserRoomDetailData>();
    room->roodId = 12;
    state.EnterRoom(room);
    EXPECT_EQ(state.match.Value(), before + 1);
    EXPECT_EQ(state.roomDetailData, room);
    EXPECT_TRUE(state.units.empty());
    EXPECT_TRUE(state.journal().empty());
    EXPECT_TRUE(state.catchList.empty());
    EXPECT_EQ(state.availablePath, nullptr);
    EXPECT_EQ(state.selectedUnit.Value(), std::nullopt);
    EXPECT_EQ(state.currentTurn.Value(), -1);
    EXPECT_EQ(state.newYear2020GameStartDatas.Value(), nullptr);
    EXPECT_EQ(state.eventEndDatas.Value(), nullptr);

    // The state shares this record, so resizing it here also gives the state its four seats.
    room->userList.resize(4);
    auto lineUps = std::make_shared<MatchState::GameStartList>(4);
    for (int seat = 0; seat < 4; ++seat) (*lineUps)[static_cast<std::size_t>(seat)].units = {Unit(seat, 0)};
    ASSERT_TRUE(state.StartGame(lineUps, why));
    ASSERT_TRUE(state.ApplyMove(Move(0, 0, {1}), why));
    ASSERT_TRUE(state.StartGame(lineUps, why)) << "the room's next game";
    EXPECT_EQ(state.match.Value(), before + 2);
    EXPECT_TRUE(state.journal().empty());
    EXPECT_EQ(At(0, 0).where, UnitWhere::Home);
}

}  // namespace
}  // namespace yut

namespace yut {
namespace {

// A turn's results are banked as they are thrown, a move spends the one it used, and the next
// player's throw phase starts an empty bank.
TEST_F(MatchStateTest, ATurnsResultsAreBankedAndEachMoveSpendsItsOwn) {
    const auto phase = [&](int code, int turn) {
        EventStateData data;
        data.state = code;
        data.turnData.turnIndex = turn;
        state.ApplyPhase(data);
    };
    phase(300, 1);
    state.ApplyThrow(1, 4);
    state.ApplyThrow(1, 0);  // a nak is never banked
    state.ApplyThrow(1, 3);
    EXPECT_EQ(state.bankedResults, (std::vector<int>{4, 3}));
    phase(301, 1);
    // The three-square move spends the 3, although the 4 was banked first.
    ASSERT_TRUE(state.ApplyMove(Move(1, 0, {1, 2, 3}), why)) << why;
    EXPECT_EQ(state.bankedResults, (std::vector<int>{4}));
    // Four squares would match the banked 4, so this shows that the bank belongs to the player
    // whose turn it is.
    ASSERT_TRUE(state.ApplyMove(Move(2, 0, {1, 2, 3, 4}), why)) << why;
    EXPECT_EQ(state.bankedResults, (std::vector<int>{4})) << "another player's move";
    phase(300, 1);
    EXPECT_EQ(state.bankedResults, (std::vector<int>{4})) << "the same player's extra throw keeps the bank";
    phase(300, 2);
    EXPECT_TRUE(state.bankedResults.empty());
}

}  // namespace
}  // namespace yut
