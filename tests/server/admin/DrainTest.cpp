// A drain over real loopback connections: readiness turns at once, no room forms, seated players
// come back to their seats, the running match plays to its end, and at the deadline the rooms left
// end with a message and count as abandoned.
#include "server/GameServer.hpp"
#include "server/ServerLog.hpp"
#include "server/ServerMetrics.hpp"
#include "support/ScriptedClient.hpp"
#include "support/TestServer.hpp"
#include "wire/Codes.hpp"

#include <gtest/gtest.h>

#include <future>

namespace yut::server {
namespace {

using namespace std::chrono_literals;
using Kestrane::Network::KestraneRequestCode;
using Kestrane::Network::KestraneResponseCode;
using Kestrane::Network::QuillmoorResponseCode;
using support::Code;
using support::ScriptedClient;
using support::TestServer;

const int32_t ROOM_ENTER = Code(KestraneResponseCode::RESPONSE_CODE_COMMON_ROOMENTER_SUCCESS);
const int32_t CHAT = Code(KestraneResponseCode::RESPONSE_CODE_CHAT);
const int32_t GAME_END = Code(QuillmoorResponseCode::RESPONSE_CODE_EVENT_GAME_END);
const int32_t GAME_START_FAIL = Code(QuillmoorResponseCode::RESPONSE_CODE_ERROR_GAME_START_FAIL);
const int32_t EXIT_ROOM = Code(KestraneRequestCode::REQUEST_CODE_EXITROOM);

// Starts the drain; the future is ready once the server says it has drained.
std::future<void> StartDrain(GameServer& server) {
    auto done = std::make_shared<std::promise<void>>();
    auto future = done->get_future();
    server.Drain([done] { done->set_value(); });
    return future;
}

TEST(DrainTest, RunningRoomsFinishWhileNewLoginsAreRefusedAndResumesTaken) {
    auto config = TestServer::FastConfig();
    config.fillWait = 1h;     // A lone player waits: the drain must tell them no room comes.
    config.throwTime = 50ms;  // The server's time-outs play the seats: a match of a few seconds.
    config.moveTime = 50ms;
    config.botThinkTime = 10ms;  // Bots for the dropped player do not slow the match down.
    TestServer server(config);
    std::vector<std::unique_ptr<ScriptedClient>> seated;
    std::vector<std::string> resumeTokens;
    for (int64_t id = 1; id <= 4; ++id) {
        seated.push_back(std::make_unique<ScriptedClient>(server.Port()));
        auto resume = support::Link(*seated.back(), server.Token(id, "p" + std::to_string(id)));
        ASSERT_TRUE(resume);
        resumeTokens.push_back(*resume);
    }
    for (auto& client : seated) ASSERT_TRUE(client->WaitFor(ROOM_ENTER));
    ScriptedClient waiting(server.Port());
    ASSERT_TRUE(support::Link(waiting, server.Token(9, "waiting")));

    auto drained = StartDrain(server.Server());
    EXPECT_EQ(server.Server().NotReadyReason().rfind("draining: ", 0), 0u) << "readiness turns at once";
    EXPECT_TRUE(server.Server().Metrics().draining);
    ASSERT_TRUE(waiting.WaitFor(GAME_START_FAIL)) << "the waiting user is told no room comes";
    EXPECT_TRUE(waiting.WaitClosed());

    ScriptedClient late(server.Port());
    ASSERT_TRUE(support::Link(late, server.Token(10, "late")));
    ASSERT_TRUE(late.WaitFor(GAME_START_FAIL)) << "a new login is told no game can start";
    EXPECT_TRUE(late.WaitClosed());

    // A seated player drops and comes back with the resume token: the seat is still theirs.
    seated[0]->Close();
    ScriptedClient back(server.Port());
    ASSERT_TRUE(support::Link(back, resumeTokens[0]));
    EXPECT_EQ(drained.wait_for(0s), std::future_status::timeout) << "the match still runs";

    for (auto* client : {&back, seated[1].get(), seated[2].get(), seated[3].get()}) {
        ASSERT_TRUE(client->WaitFor(GAME_END, 60s));
        client->SendText(EXIT_ROOM, "");
    }
    for (const auto& response : back.Received()) EXPECT_NE(response.code, GAME_START_FAIL);
    for (auto& client : seated) client->Close();
    back.Close();
    ASSERT_EQ(drained.wait_for(10s), std::future_status::ready) << "drained once the last room closed";
    const auto& metrics = server.Server().Metrics();
    EXPECT_EQ(metrics.matchesStarted, 1u);
    EXPECT_EQ(metrics.matchesFinished, 1u);
    EXPECT_EQ(metrics.matchesAbandoned, 0u);
    EXPECT_EQ(metrics.logins[LoginOutcome::Draining], 2u);
    EXPECT_EQ(metrics.logins[LoginOutcome::Resumed], 1u);
    EXPECT_EQ(metrics.RoomsOpen(), 0);
}

TEST(DrainTest, AtTheDeadlineTheRoomsLeftEndWithAMessageAndCountAsAbandoned) {
    auto config = TestServer::FastConfig();
    config.throwTime = 1h;  // The player never acts: the match cannot end by itself.
    config.moveTime = 1h;
    config.drainTime = 200ms;
    TestServer server(config);
    ServerLogCapture log;
    ScriptedClient player(server.Port());
    ASSERT_TRUE(support::Link(player, server.Token(3, "slow")));
    ASSERT_TRUE(player.WaitFor(ROOM_ENTER));

    auto drained = StartDrain(server.Server());
    auto notice = player.WaitFor(CHAT);
    ASSERT_TRUE(notice) << "the player is told why the match ends";
    const std::string body(notice->body.begin(), notice->body.end());
    EXPECT_NE(body.find("shutting down"), std::string::npos);
    EXPECT_TRUE(player.WaitClosed());
    ASSERT_EQ(drained.wait_for(10s), std::future_status::ready);
    EXPECT_TRUE(log.Contains("abandoned unfinished"));
    const auto& metrics = server.Server().Metrics();
    EXPECT_EQ(metrics.matchesStarted, 1u);
    EXPECT_EQ(metrics.matchesFinished, 0u);
    EXPECT_EQ(metrics.matchesAbandoned, 1u);
    EXPECT_EQ(metrics.RoomsOpen(), 0);
}

TEST(DrainTest, AnIdleServerDrainsAtOnce) {
    TestServer server;
    auto drained = StartDrain(server.Server());
    EXPECT_EQ(drained.wait_for(5s), std::future_status::ready);
}

}  // namespace
}  // namespace yut::server
