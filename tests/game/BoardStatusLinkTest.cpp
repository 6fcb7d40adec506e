// The board reading the real game layer: the status manager's state, the data manager's job
// catalogue and the sound manager, through the link the board finds with GameStatus().
#include "game/BoardStatusLink.hpp"

#include <gtest/gtest.h>

#include "board/BoardController.hpp"
#include "board/BoardLayout.hpp"
#include "board/CharacterPlayer.hpp"
#include "board/PieceTemplate.hpp"
#include "board/Place.hpp"
#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/anim/SkeletonData.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "game/DataManager.hpp"
#include "game/NewYearGameStatusManager.hpp"
#include "network/SessionManager.hpp"
#include "network/SocketManager.hpp"

namespace yut {
namespace {

// Wires the real status manager, link, job tables and shipped board into one scene, then drives
// the board through the link and looks at what the manager and the pieces hold afterwards. The
// fixture's constructor prepares the session, the room and the line-ups before its one zero-length
// step, so a test starts with four seats already dealt. One test writes to the manager and reads
// the board's places; the other sends a piece through Spawn, steps the clock, and follows it until
// it has died.
constexpr int64_t kUser = 7;
// Only this seat's member gets kUser as its id, so finding the user's own member must give game
// index 1.
constexpr int kSeat = 1;

class BoardStatusLinkTest : public ::testing::Test {
protected:
    BoardStatusLinkTest() {
        engine::Object& network = runtime.CreateObject("Network");
        network.AddComponent<Kestrane::Network::SocketManager>();
        session = network.AddComponent<Kestrane::Network::SessionManager>();
        session->Session = std::make_shared<Kestrane::Network::QuillmoorLoginData>();
        session->Session->id = kUser;

        board = BoardLayout::BuildShipped(runtime.CreateObject("Board"));
        engine::Object& statusObject = runtime.CreateObject("GameStatus");
        // The board, its places and the job table are assigned in the same builder call that adds
        // the components, before the first step runs.
        runtime.RunBuilder([&] {
            status = statusObject.AddComponent<NewYearGameStatusManager>();
            status->boardController = board;
            for (Place* place : board->gameObject().GetComponentsInChildren<Place>())
                status->places.emplace_back(&place->gameObject());
            link = statusObject.AddComponent<BoardStatusLink>();
            auto* data = statusObject.AddComponent<DataManager>();
            data->jobDataSet = DataManager::LoadTable<JobDataSet>("tables/job_data.json");
        });
        auto room = std::make_shared<UserRoomDetailData>();
        room->myIndex = kSeat;
        for (int seat = 0; seat < 4; ++seat) {
            UserRoomMemberData member;
            member.gameIndex = seat;
            // Gives the ids 100, 7, 102 and 103, so exactly one member matches the session's id.
            member.userId = seat == kSeat ? kUser : 100 + seat;
            room->userList.push_back(member);
        }
        status->roomDetailData = room;
        auto lineUps = std::make_shared<std::vector<NewYear2020GameStartData>>(4);
        for (int seat = 0; seat < 4; ++seat) {
            NewYear2020UnitData unit;
            unit.playerIndex = seat;
            // The job code equals the seat number, which is why the piece of seat 2 is later
            // expected to wear job 2.
            unit.jobCode = seat;
            (*lineUps)[static_cast<std::size_t>(seat)].units = {unit};
        }
        status->newYear2020GameStartDatas.SetValue(lineUps);
        runtime.Step(0.0);
    }

    // A piece made as the status manager makes one on a unit's first move.
    CharacterPlayer* Spawn(int player, std::vector<int32_t> path) {
        // The piece is listed under its unit's key before it spawns; the death check later expects
        // that same key to be gone.
        engine::Object& object = engine::Instantiate(PieceTemplate::Build, board->spawnPosition->transform().position(),
                                                     glm::quat(1, 0, 0, 0), board->spawnParent);
        auto* piece = object.GetComponent<CharacterPlayer>();
        status->players.TryAdd(UnitKey(player, 0), engine::Ref<CharacterPlayer>(piece));
        NewYear2020MoveData move;
        move.unit.playerIndex = player;
        move.movePath = std::move(path);
        piece->Spawn(move);
        return piece;
    }

    // Declared ahead of the runtime, so it is built first and destroyed last, and it spans the
    // runtime's whole life.
    engine::LogCapture log;
    engine::Runtime runtime;
    Kestrane::Network::SessionManager* session = nullptr;
    BoardController* board = nullptr;
    NewYearGameStatusManager* status = nullptr;
    BoardStatusLink* link = nullptr;
};

TEST_F(BoardStatusLinkTest, TheBoardReadsAndWritesTheStatusManagersState) {
    ASSERT_EQ(GameStatus(), link);
    EXPECT_EQ(link->MyMemberData(), status->MyMemberData());
    ASSERT_TRUE(link->MyMemberData());
    EXPECT_EQ(link->MyMemberData()->gameIndex, kSeat);
    // Addresses are compared, not values: the link must expose the manager's own objects, since a
    // copy would miss later writes.
    EXPECT_EQ(&link->selectedUnit(), &status->selectedUnit);
    EXPECT_EQ(&link->players(), &status->players);
    EXPECT_EQ(link->placeMap().size(), board->places.size());

    auto moves = std::make_shared<std::vector<NewYear2020MoveInfoData>>();
    moves->push_back({kSeat, 0, {3, 4}});
    status->availablePath = moves;
    // The paths are in place before the selection is written. No step follows, so places 3 and 4
    // must become selectable within this call.
    status->selectedUnit.SetValue(0);
    for (int number : {3, 4}) {
        const auto* place = link->placeMap().Find(std::to_string(number));
        // Find gives a pointer to the map's entry, and the entry itself can be empty, so both are
        // checked before use.
        ASSERT_TRUE(place && *place);
        EXPECT_TRUE((*place)->GetComponent<Place>()->selectable()) << number;
    }
}

TEST_F(BoardStatusLinkTest, PiecesWearTheCataloguesSkeletonsAndLeaveTheManagersPiecesWhenTheyGo) {
    CharacterPlayer* piece = Spawn(2, {1, 2});
    ASSERT_TRUE(piece->skeletonAnimation->valid());
    EXPECT_EQ(piece->skeletonAnimation->skeletonDataAsset, link->JobSkeletonData(2)) << "seat 2 is dealt job 2";
    EXPECT_EQ(link->JobSkeletonData(0), link->JobSkeletonData(0)) << "one skeleton file read once";
    EXPECT_NE(link->JobSkeletonData(0)->source.find("witch.json"), std::string::npos);
    EXPECT_NE(link->JobSkeletonData(0), link->JobSkeletonData(3)) << "every job has a piece of its own";
    EXPECT_NE(link->JobSkeletonData(FROG_JOB_CODE)->source.find("frog.json"), std::string::npos);
    // A job code without an entry yields null, not some default skeleton.
    EXPECT_EQ(link->JobSkeletonData(9), nullptr);
    // 40 steps of 0.02 make 0.8 seconds, in which the piece must reach 2, the last place of its
    // path.
    for (int i = 0; i < 40; ++i) runtime.Step(0.02);
    ASSERT_TRUE(piece->currentPlace);
    EXPECT_EQ(piece->currentPlace->position, 2);

    piece->Die();
    // 160 steps of 0.02 give the death 3.2 seconds to finish and take the piece off the manager's
    // list.
    for (int i = 0; i < 160; ++i) runtime.Step(0.02);
    EXPECT_FALSE(status->players.contains(UnitKey(2, 0)));
}

}  // namespace
}  // namespace yut
