// A running server with a players store: the room record carries each player's stored rating and
// looks, and the results reach the players only once the store holds them.
#include "server/store/PlayerTables.hpp"
#include "server/store/SqlitePlayerStore.hpp"
#include "support/ScriptedClient.hpp"
#include "support/TestServer.hpp"
#include "wire/Codes.hpp"
#include "wire/GameRecords.hpp"

#include "StoreFixture.hpp"

#include <gtest/gtest.h>

#include <future>

namespace yut::server {
namespace {

using namespace std::chrono_literals;
using Kestrane::Network::KestraneResponseCode;
using Kestrane::Network::QuillmoorResponseCode;
using support::Code;
using support::ScriptedClient;
using support::TestServer;

const int32_t ROOM_ENTER = Code(KestraneResponseCode::RESPONSE_CODE_COMMON_ROOMENTER_SUCCESS);
const int32_t GAME_END = Code(QuillmoorResponseCode::RESPONSE_CODE_EVENT_GAME_END);

ServerConfig QuickMatches(std::shared_ptr<PlayerStore> players) {
    auto config = TestServer::FastConfig();
    config.throwTime = 10ms;
    config.moveTime = 10ms;
    config.players = std::move(players);
    return config;
}

const yut::UserRoomMemberData* MemberOf(const yut::UserRoomDetailData& room, int64_t userId) {
    for (const auto& member : room.userList) {
        if (member.userId == userId) return &member;
    }
    return nullptr;
}

// Plays a match as `userId` (the seat is played by time-outs) and returns the room record and the
// player's own result.
std::pair<yut::UserRoomDetailData, yut::EventEndData> PlayOne(TestServer& server, int64_t userId,
                                                              const std::string& name) {
    ScriptedClient client(server.Port());
    EXPECT_TRUE(support::Link(client, server.Token(userId, name)));
    auto enter = client.WaitFor(ROOM_ENTER);
    if (!enter) {
        ADD_FAILURE() << "no room record";
        return {};
    }
    const auto room = enter->As<yut::UserRoomDetailData>();
    auto end = client.WaitFor(GAME_END, 60s);
    if (!end) {
        ADD_FAILURE() << "no results";
        return {};
    }
    for (const auto& result : end->AsList<yut::EventEndData>()) {
        if (result.playerIndex == room.myIndex) return {room, result};
    }
    ADD_FAILURE() << "no result for my seat";
    return {};
}

TEST(StoreServerTest, TheRoomRecordCarriesTheStoredRatingAndLooksAndTheResultsFollowTheWrite) {
    storetest::TempFolder folder;
    const auto path = folder.File("players.db");
    StoreOptions options;
    options.path = path;
    auto store = std::make_shared<SqlitePlayerStore>(options);
    // User 7 has played before and chose a badge of the second range, a frame and a name tag.
    std::promise<void> seeded;
    store->RecordMatch(storetest::CowWins(1, {7, -1, -2, -3}), [&](WriteOutcome) { seeded.set_value(); });
    seeded.get_future().wait();
    auto outside = OpenPlayerDatabase(path, 1s);
    PlayerTables tables(*outside);
    ASSERT_TRUE(tables.SetLooks(7, {.badgeRange = 2, .badge = 4, .frame = 3, .nameTag = 8}));

    TestServer server(QuickMatches(store));
    const auto [room, result] = PlayOne(server, 7, "mina");
    const auto* me = MemberOf(room, 7);
    ASSERT_TRUE(me);
    EXPECT_EQ(me->curSkinTheme, 20) << "the panels read the rating from curSkinTheme";
    EXPECT_EQ(me->userCollection, 0);
    EXPECT_EQ(me->userCollection2, 4);
    EXPECT_EQ(me->userCollection3, 0);
    EXPECT_EQ(me->frame, 3);
    EXPECT_EQ(me->userNameTag, 8);
    EXPECT_EQ(me->userName, "mina");
    for (const auto& member : room.userList) {
        if (member.userId != 7) {
            EXPECT_EQ(member.curSkinTheme, 0) << "bots have no rating";
        }
    }

    // No wait: the results went out after the store had written the match.
    const auto stored = tables.Find(7);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->rating, std::max(0, 20 + result.rankPoint));
    EXPECT_EQ(stored->matches, 2);
    EXPECT_EQ(stored->catches, 0 + result.gamePoint);
    EXPECT_EQ(tables.MatchCount(), 2);

    // The next match shows the new rating.
    const auto [next, ignored] = PlayOne(server, 7, "mina");
    ASSERT_TRUE(MemberOf(next, 7));
    EXPECT_EQ(MemberOf(next, 7)->curSkinTheme, stored->rating);
}

// A server without a store plays as before: ratings are 0 and nothing is kept.
TEST(StoreServerTest, WithoutAStoreEveryRatingIsZero) {
    TestServer server(QuickMatches(nullptr));
    const auto [room, result] = PlayOne(server, 9, "nobody");
    ASSERT_TRUE(MemberOf(room, 9));
    EXPECT_EQ(MemberOf(room, 9)->curSkinTheme, 0);
    EXPECT_NE(result.rankPoint, 0);
}

}  // namespace
}  // namespace yut::server
