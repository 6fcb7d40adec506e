// The session link and the transport rules, over real loopback connections.
#include "server/ServerLog.hpp"
#include "server/session/TokenSigner.hpp"
#include "support/ScriptedClient.hpp"
#include "support/TestServer.hpp"
#include "wire/Codes.hpp"
#include "wire/CommonRecords.hpp"
#include "wire/GameRecords.hpp"
#include "wire/RequestFrame.hpp"

#include <gtest/gtest.h>

#include <asio.hpp>

#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace yut::server {
namespace {

using namespace std::chrono_literals;
using Kestrane::Network::KestraneRequestCode;
using Kestrane::Network::KestraneResponseCode;
using Kestrane::Network::QuillmoorRequestCode;
using Kestrane::Network::QuillmoorResponseCode;
using support::Code;
using support::Eventually;
using support::ScriptedClient;
using support::TestServer;

// The enum values as plain int32_t, so that codes from four different enums can be sent and
// compared in one way.
const int32_t LINK = Code(QuillmoorRequestCode::REQUEST_CODE_SESSION_LINK);
const int32_t HEARTBEAT = Code(KestraneRequestCode::REQUEST_CODE_TELLTIME);
const int32_t CHAT = Code(KestraneRequestCode::REQUEST_CODE_CHAT);
const int32_t LOGIN_SUCCESS = Code(KestraneResponseCode::RESPONSE_CODE_COMMON_LOGIN_SUCCESS);
const int32_t ROOM_ENTER = Code(KestraneResponseCode::RESPONSE_CODE_COMMON_ROOMENTER_SUCCESS);
const int32_t BAN = Code(KestraneResponseCode::RESPONSE_CODE_COMMON_BAN);
const int32_t GAME_START_FAIL = Code(QuillmoorResponseCode::RESPONSE_CODE_ERROR_GAME_START_FAIL);
const int32_t SESSION_TOKEN = Code(QuillmoorResponseCode::RESPONSE_CODE_COMMON_SESSION_LINK_TOKEN);
const int32_t EXIT_ROOM = Code(KestraneRequestCode::REQUEST_CODE_EXITROOM);
const int32_t GAME_END = Code(QuillmoorResponseCode::RESPONSE_CODE_EVENT_GAME_END);
const int32_t ACTION = Code(QuillmoorRequestCode::REQUEST_CODE_EVENT_ACTION);
const int32_t STATE = Code(QuillmoorResponseCode::RESPONSE_CODE_GAME_EVENT_STATE);

ServerConfig WaitingConfig() {
    auto config = TestServer::FastConfig();
    config.fillWait = 1h;  // Linked users wait; no room forms.
    return config;
}

TEST(GameServerTest, LinkAnswersTheLoginRecordThenAResumeTokenForTheSameUser) {
    TestServer server(WaitingConfig());
    ScriptedClient client(server.Port());
    client.SendText(LINK, server.Token(4242, "미나"));

    auto login = client.Next();
    ASSERT_TRUE(login);
    ASSERT_EQ(login->code, LOGIN_SUCCESS);
    const auto record = login->As<Kestrane::Network::QuillmoorLoginData>();
    EXPECT_EQ(record.id, 4242);
    EXPECT_EQ(record.userName, "미나");

    auto resume = client.Next();
    ASSERT_TRUE(resume);
    ASSERT_EQ(resume->code, SESSION_TOKEN);
    // WaitingConfig starts from FastConfig and leaves the secret alone, so a signer built from
    // FastConfig can check what this server issued. Verifying the claims shows that the token is
    // of the resume kind and names the same user.
    const auto check = TokenSigner(TestServer::FastConfig().secret)
                           .Verify(resume->As<Kestrane::Network::StringResponseData>().context, UnixNow());
    ASSERT_TRUE(check.ok());
    EXPECT_EQ(check.claims.kind, TokenKind::Resume);
    EXPECT_EQ(check.claims.userId, 4242);
}

// The CPU of each thread of this process that may run on one CPU only.
std::vector<int> SingleCpuThreads() {
    std::vector<int> cpus;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(std::stoi(task.path().filename().string()), sizeof set, &set) != 0) continue;
        if (CPU_COUNT(&set) != 1) continue;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
        }
    }
    return cpus;
}

// A game thread given a CPU runs there alone; one given a CPU the process cannot use is told in the
// log and left to the system, and the server serves either way.
TEST(GameServerTest, GameThreadsRunOnTheirCpusAndAnUnusableOneIsLoggedNotFatal) {
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    int cpu = 0;
    while (!CPU_ISSET(cpu, &allowed)) ++cpu;
    if (CPU_COUNT(&allowed) == 1) GTEST_SKIP() << "with one CPU every thread runs on it alone";
    const auto before = SingleCpuThreads();
    ServerLogCapture log;
    auto config = WaitingConfig();
    config.threads = 2;
    config.gameCpus = {cpu, -1};
    TestServer server(config);
    const auto after = SingleCpuThreads();
    EXPECT_EQ(std::count(after.begin(), after.end(), cpu) - std::count(before.begin(), before.end(), cpu), 1);
    EXPECT_EQ(log.Count("a game thread cannot be pinned to CPU -1"), 1u);
    ScriptedClient client(server.Port());
    client.SendText(LINK, server.Token(4243, "pinned"));
    auto login = client.Next();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->code, LOGIN_SUCCESS);
}

TEST(GameServerTest, RefusesBadTokensWithoutAnswerAndCloses) {
    TestServer server(WaitingConfig());
    const auto good = server.Token(1, "a");
    TokenClaims claims;
    claims.userId = 1;
    claims.name = "a";
    claims.expiresAt = UnixNow() + 60;
    struct Case {
        const char* name;
        std::string token;
        const char* logged;
    };
    const Case cases[] = {
        {"signed with another secret", TokenSigner("another").Issue(claims), "bad signature"},
        {"expired", server.Token(1, "a", -1s), "token expired"},
        {"garbage", "not a token", "malformed token"},
        {"truncated", good.substr(0, good.size() - 2), "malformed token"},
    };
    const auto& metrics = server.Metrics();
    uint64_t refused = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerLogCapture log;
        ScriptedClient client(server.Port());
        client.SendText(LINK, c.token);
        EXPECT_TRUE(client.WaitClosed());
        EXPECT_TRUE(client.Received().empty());
        EXPECT_TRUE(Eventually([&] { return metrics.logins[LoginOutcome::Refused] == refused + 1; }));
        refused = metrics.logins[LoginOutcome::Refused];
        // The operator is told why, and never the token.
        EXPECT_TRUE(log.Contains(std::string("link refused: ") + c.logged));
        for (const auto& line : log.Lines()) EXPECT_EQ(line.find(c.token), std::string::npos) << "token in the log";
    }
    EXPECT_EQ(metrics.logins[LoginOutcome::Accepted], 0u);
}

TEST(GameServerTest, BeforeTheLinkOnlyTheLinkRequestIsHeard) {
    TestServer server(WaitingConfig());
    ScriptedClient client(server.Port());
    client.SendText(CHAT, "hello");
    client.SendLines(Code(QuillmoorRequestCode::REQUEST_CODE_EVENT_ACTION), {"0", "50"});
    EXPECT_TRUE(support::Link(client, server.Token(5, "e")));
    // The lobby takes a connection's frames in order: both were ignored before the link's answer.
    EXPECT_EQ(server.Metrics().requestsBeforeLink, 2u);
    EXPECT_EQ(server.Metrics().chatsIgnored, 0u) << "not taken as a chat";
}

TEST(GameServerTest, UnlinkedOrSilentConnectionsAreClosed) {
    auto config = WaitingConfig();
    config.linkTimeout = 100ms;
    config.silenceTimeout = 300ms;
    TestServer server(config);
    const auto& closed = server.Metrics().connectionsClosed;

    ScriptedClient unlinked(server.Port());
    unlinked.Send(HEARTBEAT);  // Heartbeats do not stand in for a link.
    EXPECT_TRUE(unlinked.WaitClosed(5s));
    EXPECT_TRUE(Eventually([&] { return closed[CloseReason::Unlinked] == 1; }));
    EXPECT_EQ(closed[CloseReason::Silent], 0u);

    ScriptedClient silent(server.Port());
    ASSERT_TRUE(support::Link(silent, server.Token(6, "f")));
    EXPECT_TRUE(silent.WaitClosed(5s));
    EXPECT_TRUE(Eventually([&] { return closed[CloseReason::Silent] == 1; }));
    EXPECT_EQ(closed[CloseReason::Unlinked], 1u);
}

TEST(GameServerTest, AFrameOverTheLimitClosesTheConnection) {
    TestServer server(WaitingConfig());
    const std::size_t limit = TestServer::FastConfig().maxFrameBytes;

    // Exactly at the limit: heard (and ignored, as it comes before the link).
    ScriptedClient atLimit(server.Port());
    const std::vector<uint8_t> body(limit - 8, 'x');
    atLimit.Send(CHAT, body);
    EXPECT_TRUE(support::Link(atLimit, server.Token(7, "g")));

    // One byte over: only the header needs to arrive for the connection to go.
    ScriptedClient over(server.Port());
    const uint32_t length = static_cast<uint32_t>(limit - 4 + 1);
    const std::vector<uint8_t> header = {static_cast<uint8_t>(length >> 24),
                                         static_cast<uint8_t>(length >> 16),
                                         static_cast<uint8_t>(length >> 8),
                                         static_cast<uint8_t>(length),
                                         0,
                                         0,
                                         0,
                                         3};
    over.SendRaw(header);
    EXPECT_TRUE(over.WaitClosed());
    EXPECT_TRUE(over.Received().empty());
    EXPECT_TRUE(Eventually([&] { return server.Metrics().connectionsClosed[CloseReason::BadFrame] == 1; }));
}

TEST(GameServerTest, MoreRequestsThanTheBurstCloseTheConnection) {
    auto config = WaitingConfig();
    config.requestBurst = 5;
    TestServer server(config);
    ScriptedClient client(server.Port());
    ASSERT_TRUE(support::Link(client, server.Token(8, "h")));
    std::vector<uint8_t> flood;
    for (int i = 0; i < 10; ++i) {
        const auto beat = Kestrane::Network::BuildRequestFrame(HEARTBEAT, {});
        flood.insert(flood.end(), beat.begin(), beat.end());
    }
    client.SendRaw(flood);
    EXPECT_TRUE(client.WaitClosed());
    EXPECT_TRUE(Eventually([&] { return server.Metrics().connectionsClosed[CloseReason::Flooding] == 1; }));
}

// The action the server asks for is free, but only that one: a client that floods actions is closed
// like any other flood.
TEST(GameServerTest, ActionsBeyondTheOneAskedForCountAgainstTheLimit) {
    auto config = TestServer::FastConfig();
    config.requestBurst = 5;
    config.throwTime = 1h;
    TestServer server(config);
    ScriptedClient client(server.Port());
    ASSERT_TRUE(support::Link(client, server.Token(9, "flooder")));
    auto enter = client.WaitFor(ROOM_ENTER);
    ASSERT_TRUE(enter);
    const int seat = enter->As<yut::UserRoomDetailData>().myIndex;
    ASSERT_TRUE(client.WaitUntil([&](const ScriptedClient::Response& r) {
        if (r.code != STATE) return false;
        const auto state = r.As<yut::EventStateData>();
        return state.state == 300 && state.turnData.turnIndex == seat;
    }));
    std::vector<uint8_t> flood;
    for (int i = 0; i < 10; ++i) {
        const auto action = Kestrane::Network::BuildRequestFrame(ACTION, Kestrane::Network::JoinLines({"0", "50"}));
        flood.insert(flood.end(), action.begin(), action.end());
    }
    client.SendRaw(flood);
    EXPECT_TRUE(client.WaitClosed());
    EXPECT_TRUE(Eventually([&] { return server.Metrics().connectionsClosed[CloseReason::Flooding] == 1; }));
}

TEST(GameServerTest, ABannedUserGetsTheBanAndIsClosed) {
    auto config = WaitingConfig();
    config.bannedUsers = {666};
    TestServer server(config);
    ScriptedClient client(server.Port());
    // The token is properly signed, so only the id in bannedUsers stands in the way. The ban has
    // to be the first response, with no login record before it.
    client.SendText(LINK, server.Token(666, "banned"));
    auto ban = client.Next();
    ASSERT_TRUE(ban);
    EXPECT_EQ(ban->code, BAN);
    EXPECT_TRUE(ban->body.empty());
    EXPECT_TRUE(client.WaitClosed());
}

TEST(GameServerTest, WithBotsOffARoomThatCannotFillFailsToStart) {
    auto config = TestServer::FastConfig();
    // Two users cannot fill a room of four, and without bots nobody else will, so the server has
    // to give up once the 50 ms are over.
    config.botsEnabled = false;
    config.fillWait = 50ms;
    TestServer server(config);
    ScriptedClient first(server.Port());
    ScriptedClient second(server.Port());
    ASSERT_TRUE(support::Link(first, server.Token(11, "k")));
    ASSERT_TRUE(support::Link(second, server.Token(12, "l")));
    // Next takes the first response after linking, so a room entry sent before the failure would
    // fail the test.
    for (auto* client : {&first, &second}) {
        auto fail = client->Next();
        ASSERT_TRUE(fail);
        EXPECT_EQ(fail->code, GAME_START_FAIL);
        EXPECT_TRUE(fail->body.empty());
    }
}

TEST(GameServerTest, FourLinkedUsersMakeARoomWithoutBotsInSeatOrder) {
    auto config = WaitingConfig();
    // The wait to fill is an hour and there are no bots, so the room can only come about because
    // the fourth user has linked.
    config.botsEnabled = false;
    TestServer server(config);
    std::vector<std::unique_ptr<ScriptedClient>> clients;
    for (int64_t id = 21; id <= 24; ++id) {
        clients.push_back(std::make_unique<ScriptedClient>(server.Port()));
        ASSERT_TRUE(support::Link(*clients.back(), server.Token(id, "p" + std::to_string(id))));
    }
    std::vector<int> seen;
    for (auto& client : clients) {
        auto enter = client->WaitFor(ROOM_ENTER);
        ASSERT_TRUE(enter);
        const auto room = enter->As<yut::UserRoomDetailData>();
        ASSERT_EQ(room.userList.size(), 4u);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(room.userList[static_cast<std::size_t>(i)].gameIndex, i);
        // myIndex is this client's place in userList. The names were made from the ids, so a
        // matching pair between 21 and 24 shows that one of the four users sits there.
        const auto& me = room.userList[static_cast<std::size_t>(room.myIndex)];
        EXPECT_GE(me.userId, 21);
        EXPECT_LE(me.userId, 24);
        EXPECT_EQ(me.userName, "p" + std::to_string(me.userId));
        seen.push_back(room.myIndex);
    }
    // Which user gets which seat is left open. Sorted, the indexes must be 0 to 3, so a seat given
    // out twice would show.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3})) << "each user has a seat of their own";
}

// The module leaves at the end of a match by sending the exit and closing at once, and the close is
// usually seen before the lobby gets to the exit. Here the exit comes with a broken frame behind it
// in one write, so that the connection is always closed before the lobby (on the one server thread)
// handles the exit: the exit must still count, and the next link start a new match instead of
// replaying the finished one.
TEST(GameServerTest, ALeaveFollowedAtOnceByACloseIsHandledBeforeTheClose) {
    auto config = TestServer::FastConfig();
    config.threads = 1;
    config.throwTime = 10ms;  // The server's time-outs play the seat.
    config.moveTime = 10ms;
    TestServer server(config);
    const auto token = server.Token(31, "leaver");

    ScriptedClient first(server.Port());
    ASSERT_TRUE(support::Link(first, token));
    auto enter = first.WaitFor(ROOM_ENTER);
    ASSERT_TRUE(enter);
    const auto finishedRoom = enter->As<yut::UserRoomDetailData>().roodId;
    ASSERT_TRUE(first.WaitFor(GAME_END, 60s));
    auto bytes = Kestrane::Network::BuildRequestFrame(EXIT_ROOM, {});
    bytes.insert(bytes.end(), 8, 0);  // A frame length of 0: the server closes the connection.
    first.SendRaw(bytes);
    EXPECT_TRUE(first.WaitClosed());
    const auto& metrics = server.Metrics();
    EXPECT_TRUE(Eventually([&] { return metrics.seatsLeft == 1; }));
    EXPECT_EQ(metrics.seatsDropped, 0u) << "the close did not count as a lost connection";

    ScriptedClient second(server.Port());
    ASSERT_TRUE(support::Link(second, token));
    auto next = second.Next();
    ASSERT_TRUE(next);
    ASSERT_EQ(next->code, ROOM_ENTER);
    EXPECT_NE(next->As<yut::UserRoomDetailData>().roodId, finishedRoom) << "a new match, not the finished one again";
}

// A client that starts afresh (the session token) after its match ended gets a new match, whether
// or not its leave reached the server first: here it never left.
TEST(GameServerTest, AFreshLinkAfterTheResultsStartsANewMatch) {
    auto config = TestServer::FastConfig();
    config.throwTime = 10ms;
    config.moveTime = 10ms;
    TestServer server(config);
    const auto token = server.Token(32, "again");
    ScriptedClient first(server.Port());
    ASSERT_TRUE(support::Link(first, token));
    auto enter = first.WaitFor(ROOM_ENTER);
    ASSERT_TRUE(enter);
    const auto finishedRoom = enter->As<yut::UserRoomDetailData>().roodId;
    ASSERT_TRUE(first.WaitFor(GAME_END, 60s));

    // The first client is still connected and has sent no exit, so the server has to tell from the
    // finished match itself that this link needs a new room.
    ScriptedClient second(server.Port());
    ASSERT_TRUE(support::Link(second, token));
    auto next = second.Next();
    ASSERT_TRUE(next);
    ASSERT_EQ(next->code, ROOM_ENTER);
    EXPECT_NE(next->As<yut::UserRoomDetailData>().roodId, finishedRoom);
    EXPECT_TRUE(first.WaitClosed()) << "the newer link replaced the older one";
}

// Out of file descriptors, accepting fails until some are free again. The server backs off instead
// of retrying at once, logs the failures once per interval with a count, and takes the waiting
// connection once it can.
TEST(GameServerTest, AtTheOpenFileLimitAcceptingBacksOffAndLogsOncePerInterval) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' runtime itself needs descriptors, so at the limit it reports false errors";
#endif
    TestServer server(WaitingConfig());
    ServerLogCapture log;
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.open(asio::ip::tcp::v4());  // Its descriptor is taken before the limit comes down.

    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    const auto open = static_cast<rlim_t>(
        std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator{}));
    rlimit lowered = before;
    lowered.rlim_cur = open - 1;  // The directory listing itself held one more.
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
    socket.connect({asio::ip::make_address("127.0.0.1"), server.Port()});
    // Eight failures of at most four accepts in flight: one of them failed twice, so a backoff
    // passed in between. Read as soon as it reaches eight, the count has barely passed it, while
    // retrying at once would have run it into the thousands by then.
    const auto& metrics = server.Metrics();
    const bool retried = Eventually([&] { return metrics.acceptFailures >= 8; });
    const auto failures = metrics.acceptFailures.load();
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &before), 0);
    EXPECT_TRUE(retried);
    EXPECT_LT(failures, 64u) << failures << " failed accepts without a pause";
    EXPECT_LE(log.Count("accept failed"), 2u) << "once per interval, whatever the count";

    const auto link = Kestrane::Network::BuildRequestFrame(LINK, Kestrane::Network::TextBody(server.Token(77, "late")));
    asio::write(socket, asio::buffer(link));
    EXPECT_TRUE(Eventually([&] { return metrics.logins[LoginOutcome::Accepted] == 1; }))
        << "the waiting connection is taken once descriptors are free";
    EXPECT_EQ(metrics.connectionsAccepted, 1u);
}

TEST(GameServerTest, StartingRaisesTheSoftOpenFileLimitToTheHardOne) {
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_max < 2048) GTEST_SKIP() << "the hard limit leaves nothing to raise";
    rlimit lowered = limit;
    // Only the soft limit goes down. A process without privileges cannot raise its hard limit
    // again, so lowering that would last for the rest of the run.
    lowered.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
    TestServer server(WaitingConfig());
    rlimit after{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &after), 0);
    EXPECT_EQ(after.rlim_cur, limit.rlim_max);
}

TEST(GameServerTest, ConnectionsOverTheLimitAreToldNoGameCanStartAndClosed) {
    auto config = WaitingConfig();
    config.maxConnections = 2;
    TestServer server(config);
    ServerLogCapture log;
    ScriptedClient first(server.Port());
    ScriptedClient second(server.Port());
    ASSERT_TRUE(support::Link(first, server.Token(41, "a")));
    ASSERT_TRUE(support::Link(second, server.Token(42, "b")));
    for (int i = 0; i < 3; ++i) {
        ScriptedClient over(server.Port());
        auto refusal = over.Next();
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->code, GAME_START_FAIL);
        EXPECT_TRUE(over.WaitClosed());
    }
    EXPECT_EQ(server.Metrics().connectionsRefused, 3u);
    EXPECT_EQ(log.Count("refused"), 1u) << "logged once per interval";
    // The rest of the burst is counted when the interval is over, though no refusal follows.
    EXPECT_TRUE(log.WaitFor("2 more connections refused in the last 5 s", 30s));
    // A place that frees up is taken again (the close is counted once the place is free).
    second.Close();
    ASSERT_TRUE(Eventually([&] { return server.Metrics().connectionsClosed[CloseReason::ByClient] == 1; }));
    ScriptedClient third(server.Port());
    EXPECT_TRUE(support::Link(third, server.Token(43, "c")));
}

}  // namespace
}  // namespace yut::server
