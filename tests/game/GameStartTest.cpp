// The game scene as shipped, played by the messages that bring pieces onto the board: the board
// laid out from board.json, a unit's first move or teleport making its piece (and putting the
// user's unit button away), catches waiting for the catching piece, and unit updates replacing the
// published line-up records. Messages come from a scripted server over loopback.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/assets/AssetFile.hpp"
#include "base/assets/BoardFile.hpp"
#include "board/BoardController.hpp"
#include "board/BoardLayout.hpp"
#include "board/CharacterPlayer.hpp"
#include "board/Place.hpp"
#include "engine/core/Object.hpp"
#include "game/ModuleFixture.hpp"
#include "game/NewYearGameStatusManager.hpp"
#include "network/SessionManager.hpp"
#include "support/WireBody.hpp"

namespace yut {
namespace {

using Kestrane::Network::Int64ResponseData;
using Status = NewYearGameStatusManager;

constexpr int kRoomEnter = 10001;
constexpr int kGameStart = 30138;
constexpr int kMoveUnit = 30141;
constexpr int kCatchUnit = 30143;
constexpr int kUpdateUnit = 30146;
constexpr int kTeleportUnit = 30147;

constexpr int64_t kUser = 7;
constexpr int kSeat = 1;  // the user's game index

NewYear2020UnitData Unit(int player, int index, int jobCode = 0, std::vector<int32_t> skills = {}) {
    NewYear2020UnitData unit;
    unit.playerIndex = player;
    unit.index = index;
    unit.jobCode = jobCode;
    unit.tier = 1;
    unit.skills = std::move(skills);
    return unit;
}

NewYear2020MoveData MoveOf(int player, int index, std::vector<int32_t> path) {
    NewYear2020MoveData move;
    move.unit = Unit(player, index);
    move.movePath = std::move(path);
    return move;
}

// World positions in metres, through the board's scale: equal to a hair.
bool Near(glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-5f; }

std::vector<Int64ResponseData> Values(std::initializer_list<int64_t> values) {
    std::vector<Int64ResponseData> list;
    for (int64_t v : values) list.emplace_back().value = v;
    return list;
}

class GameStartTest : public support::ModuleFixture {
protected:
    void SetUp() override {
        BootAndLink();
        LogIn(kUser);
        ASSERT_NE(status(), nullptr);
        Deliver(kRoomEnter, RoomOfFour(kUser, kSeat));
        std::vector<NewYear2020GameStartData> lineUps(4);
        for (int seat = 0; seat < 4; ++seat) {
            lineUps[static_cast<std::size_t>(seat)].index = seat;
            lineUps[static_cast<std::size_t>(seat)].units = {Unit(seat, 0, seat), Unit(seat, 1, (seat + 1) % 4)};
        }
        Deliver(kGameStart, lineUps);
        ASSERT_NE(status()->MyMemberData(), nullptr);
        ASSERT_NE(status()->newYear2020GameStartDatas.Value(), nullptr);
    }

    Status* status() const { return Status::Instance(); }

    void Frames(int count, double dt = 0.02) {
        for (int i = 0; i < count; ++i) pump->Step(dt);
    }

    CharacterPlayer* Piece(int player, int index) const {
        const auto* found = status()->players.Find(UnitKey(player, index));
        return found ? found->get() : nullptr;
    }
    engine::Object& Button(int index) const { return *status()->unitUIs[static_cast<std::size_t>(index)]; }
    Place* PlaceAt(int number) const {
        const auto* found = status()->placeMap.Find(std::to_string(number));
        return found && *found ? (*found)->GetComponent<Place>() : nullptr;
    }
};

TEST_F(GameStartTest, EveryStationOfTheBoardFileIsAPlaceOfTheSceneWhereTheFilePutsIt) {
    const auto file = base::LoadShippedAsset<base::BoardFile>("board.json");
    BoardController* board = status()->boardController.get();
    ASSERT_NE(board, nullptr);
    for (const auto& station : file.stations) {
        SCOPED_TRACE(station.id);
        Place* place = PlaceAt(station.id);
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(place->position, station.id);
        EXPECT_EQ(place->transform().localPosition(), BoardLayout::LayoutToLocal(station.x, station.y));
        EXPECT_NE(std::find(board->places.begin(), board->places.end(), place), board->places.end());
    }
    Place* exit = PlaceAt(EXIT_POSITION);
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(exit->isExist);
    EXPECT_EQ(status()->placeMap.size(), file.stations.size() + 1);
    EXPECT_EQ(board->spawnPosition, PlaceAt(START_POSITION));
    ASSERT_NE(status()->playerTemplate, nullptr);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Board:"));
}

// The piece made on the unit's first move walks that move itself; the unit's button goes at once;
// a later move is the piece's own.
TEST_F(GameStartTest, TheFirstMoveOfTheUsersUnitMakesItsPieceWhichWalksAndPutsTheButtonAway) {
    ASSERT_TRUE(Button(1).activeSelf());
    Deliver(kMoveUnit, MoveOf(kSeat, 1, {1, 2}));
    CharacterPlayer* piece = Piece(kSeat, 1);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->gameObject().name, "Character_1_1");
    EXPECT_EQ(piece->transform().parent(), &status()->boardController->spawnParent->transform());
    EXPECT_FALSE(Button(1).activeSelf()) << "hidden in the frame of the move";
    EXPECT_TRUE(Button(0).activeSelf());
    Frames(40);
    EXPECT_EQ(piece->currentPlace, PlaceAt(2));
    EXPECT_TRUE(Near(piece->transform().position(), PlaceAt(2)->transform().position()));

    Deliver(kMoveUnit, MoveOf(kSeat, 1, {3}));
    EXPECT_EQ(status()->players.size(), 1u) << "no second piece for the unit";
    EXPECT_EQ(Piece(kSeat, 1), piece);
    Frames(20);
    EXPECT_EQ(piece->currentPlace, PlaceAt(3));
}

TEST_F(GameStartTest, ATeleportedNewUnitStandsOnItsPlaceWhileItsButtonShrinksAwayIn0_3Seconds) {
    Deliver(kTeleportUnit, Values({kSeat, 0, 7}));
    CharacterPlayer* piece = Piece(kSeat, 0);
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(Near(piece->transform().position(), PlaceAt(7)->transform().position()));
    EXPECT_EQ(piece->position, 7);
    engine::Object& button = Button(0);
    Frames(5);  // 0.1 s
    EXPECT_TRUE(button.activeSelf());
    EXPECT_LT(button.transform().localScale().x, 0.2f) << "an out-exponential shrink is nearly done early";
    EXPECT_GT(button.transform().localScale().x, 0.0f);
    Frames(11);  // 0.32 s
    EXPECT_FALSE(button.activeSelf());

    // An opponent's teleport makes its piece and leaves the user's buttons alone.
    Deliver(kTeleportUnit, Values({2, 1, 12}));
    ASSERT_NE(Piece(2, 1), nullptr);
    EXPECT_TRUE(Button(1).activeSelf());
}

TEST_F(GameStartTest, TeleportsThatCannotMakeAPieceAreLoggedWithTheirValueAndMakeNothing) {
    Deliver(kTeleportUnit, Values({kSeat, 0}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "30147"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "has 2 values"));
    Deliver(kTeleportUnit, Values({kSeat, 0, 99}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "place 99 of unit 1_0"));
    EXPECT_TRUE(status()->players.empty());
    EXPECT_TRUE(Button(0).activeSelf());
}

// A catch is played where the log has it: after the catcher's steps, before the caught unit's
// next move, which brings a new piece while the caught one plays its dead pose.
TEST_F(GameStartTest, ACatchMeetsThePiecesWhereTheMovesBeforeItLeftThem) {
    Deliver(kMoveUnit, MoveOf(1, 0, {1, 2}));
    Frames(40);
    CharacterPlayer* first = Piece(1, 0);
    ASSERT_NE(first, nullptr);
    Send(kMoveUnit, MoveOf(2, 0, {1, 2}));
    Send(kCatchUnit, std::vector{Unit(2, 0), Unit(1, 0)});
    Send(kMoveUnit, MoveOf(1, 0, {1}));
    Deliver();
    EXPECT_EQ(first->CurrentAnimation() == "dead", false) << "the catcher has not arrived yet";
    Frames(60);
    EXPECT_TRUE(first->isDead);
    CharacterPlayer* again = Piece(1, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first) << "the unit came back with a new piece";
    EXPECT_EQ(again->position, 1);
    EXPECT_EQ(Piece(2, 0)->position, 2);
    ASSERT_EQ(status()->catchList.size(), 1u);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "has no piece"));
}

// The server turns a unit into a frog and, once it is caught, sends it home as itself: each update
// replaces the unit's record in the published line-ups, whoever's unit it is.
TEST_F(GameStartTest, UnitUpdatesReplaceTheUnitsRecordInTheLineUpsAndAFrogComesBackAsItself) {
    const auto lineUps = status()->newYear2020GameStartDatas.Value();
    const auto record = [&](int player, int index) {
        return (*lineUps)[static_cast<std::size_t>(player)].units[static_cast<std::size_t>(index)];
    };
    Deliver(kUpdateUnit, Unit(kSeat, 0, 1, {USER_JOB_FROG}));
    EXPECT_EQ(record(kSeat, 0).skills, std::vector<int32_t>{USER_JOB_FROG});
    Deliver(kUpdateUnit, Unit(kSeat, 0, 1));
    EXPECT_TRUE(record(kSeat, 0).skills.empty()) << "the frog is itself again";
    EXPECT_EQ(record(kSeat, 0).jobCode, 1);
    Deliver(kUpdateUnit, Unit(3, 1, 2, {USER_JOB_FROG}));
    EXPECT_EQ(record(3, 1).skills, std::vector<int32_t>{USER_JOB_FROG});
    EXPECT_EQ(status()->newYear2020GameStartDatas.Value(), lineUps) << "the same published list";

    Deliver(kUpdateUnit, Unit(3, 5, 2));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "30146"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no unit 3_5"));
}

}  // namespace
}  // namespace yut
