// The session link against a scripted server: linking with the token, keeping the login record,
// re-linking after a lost link or a new token, ending the game on a ban or a failed start, and
// keeping the token out of the log.
#include "network/SessionManager.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "network/SocketManager.hpp"
#include "support/FakeHostBridge.hpp"
#include "support/NetworkTest.hpp"
#include "support/RecordingObserver.hpp"
#include "support/WireBody.hpp"

namespace Kestrane::Network {
namespace {

using support::FakeGameServer;
using support::FakeHostBridge;
using support::NetworkTest;

constexpr int SessionLink = 338;
constexpr int LoginSuccess = 10003;
constexpr int LinkToken = 100416;
constexpr int Ban = 10012;
constexpr int GameStartFail = 20097;
constexpr int ExitRoom = 12;
constexpr const char* Token = "tok-3f9a1c77-secret";

class SessionManagerTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        session = network->AddComponent<SessionManager>();
        bridge = network->AddComponent<FakeHostBridge>();
        session->OnSessionConnected.Add([this] { ++sessionEvents; });
        pump.Step();  // Start: the session manager registers its observers
    }

    // SessionConnect, then the link request is on the wire.
    void StartSession() {
        session->SessionConnect(Token, "127.0.0.1", server.PortText());
        ASSERT_TRUE(pump.Until([&] { return socket->IsConnected(); }));
        pump.Step();  // the fixed step raises OnSocketConnected: the link request goes out
        ASSERT_TRUE(WaitForFrames(SessionLink, 1));
    }

    void Link(int64_t id = 42) {
        StartSession();
        server.SendFrame(LoginSuccess, 0, support::LoginBody(id));
        ASSERT_TRUE(pump.Until([&] { return sessionEvents == 1; }));
    }

    // Drops the link and runs frames until the socket client has reconnected and the server has
    // the next link request.
    void LoseAndReconnect(std::size_t linksBefore) {
        server.Drop();
        ASSERT_TRUE(pump.Until([&] { return socket->GetLinkState() == LinkState::Broken; }));
        pump.Advance(5.0, [&] { return !socket->IsConnected(); });
        ASSERT_TRUE(pump.Until([&] { return socket->IsConnected(); }));
        pump.Step();
        ASSERT_TRUE(WaitForFrames(SessionLink, linksBefore + 1));
    }

    SessionManager* session = nullptr;
    FakeHostBridge* bridge = nullptr;
    int sessionEvents = 0;
};

TEST_F(SessionManagerTest, LinksWithOneFrameCarryingTheTokenAndKeepsTheLogin) {
    StartSession();
    const auto links = server.FramesWithCode(SessionLink);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].BodyText(), Token);
    EXPECT_EQ(bridge->calls, (std::vector<std::string>{"ClearSessionTokens"}));
    EXPECT_EQ(session->Session, nullptr);

    server.SendFrame(LoginSuccess, 0, support::LoginBody(42));
    ASSERT_TRUE(pump.Until([&] { return sessionEvents == 1; }));
    ASSERT_NE(session->Session, nullptr);
    EXPECT_EQ(session->Session->id, 42);
    pump.Advance(1.0);
    EXPECT_EQ(sessionEvents, 1);
    EXPECT_EQ(server.FrameCount(SessionLink), 1u);
}

TEST_F(SessionManagerTest, TheLoginIsKnownToMessagesThatCameWithItInOneRead) {
    StartSession();
    std::shared_ptr<QuillmoorLoginData> seen;
    bool delivered = false;
    support::RecordingObserver<EmptyResponseData> later({Ban});
    later.onReceive = [&](int) {
        delivered = true;
        seen = session->Session;
    };
    server.SendFrame(LoginSuccess, 0, support::LoginBody(42));
    server.SendFrame(Ban, 0, {});
    // Both frames handled by the network thread before one frame delivers them together.
    const auto sent = server.SentByteCount();
    ASSERT_TRUE(
        support::WaitUntil([&] { return socket->ReceivedByteCount() >= sent; }, [] { std::this_thread::yield(); }));
    pump.Step(0.0);
    ASSERT_TRUE(delivered);
    ASSERT_NE(seen, nullptr) << "a message after the login record in the same read sees the session";
    EXPECT_EQ(seen->id, 42);
}

TEST_F(SessionManagerTest, ANewTokenReplacesTheOldOneAndIsSentAtOnce) {
    Link();
    const auto before = session->Session;
    server.SendFrame(LinkToken, 0, support::WireBody().Str("tok-second").Bytes());
    ASSERT_TRUE(WaitForFrames(SessionLink, 2));
    EXPECT_EQ(server.FramesWithCode(SessionLink)[1].BodyText(), "tok-second");
    EXPECT_EQ(session->Session, before);

    // The next reconnection links with the new token.
    LoseAndReconnect(2);
    EXPECT_EQ(server.FramesWithCode(SessionLink)[2].BodyText(), "tok-second");
}

TEST_F(SessionManagerTest, EveryReconnectionRelinksOnceWithoutASecondSessionEvent) {
    Link();
    for (std::size_t round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        LoseAndReconnect(round);
        const auto links = server.FramesWithCode(SessionLink);
        EXPECT_EQ(links.back().BodyText(), Token);
        EXPECT_EQ(links.back().connection, static_cast<int>(round) + 1);
        pump.Advance(1.0);
        EXPECT_EQ(server.FrameCount(SessionLink), round + 1);
    }
    EXPECT_EQ(sessionEvents, 1);
    EXPECT_EQ(session->Session->id, 42);
}

TEST_F(SessionManagerTest, ALostLinkIsRetriedEveryFiveSecondsUntilAConnectCompletes) {
    Link();
    server.SetListening(false);
    server.Drop();
    ASSERT_TRUE(pump.Until([&] { return socket->GetLinkState() == LinkState::Broken; }));
    // Connects start on the main thread, so their count is known at once; each one fails on the
    // network thread a little later.
    const auto starts = [&] { return log.Count("Start Connection: 127.0.0.1"); };
    const auto failures = [&] { return log.Count("Connection Failed: 127.0.0.1"); };
    ASSERT_EQ(starts(), 1u);
    // The reconnect timer fires in the same frame as the failing heartbeat.
    pump.Advance(5.0, [&] { return !socket->IsConnected(); });
    EXPECT_EQ(starts(), 2u);
    ASSERT_TRUE(pump.Until([&] { return failures() == 1; }));
    for (std::size_t attempt = 2; attempt <= 3; ++attempt) {
        pump.Advance(4.9);
        EXPECT_EQ(starts(), attempt) << "no connect before the 5 s tick";
        pump.Advance(0.1);
        EXPECT_EQ(starts(), attempt + 1);
        ASSERT_TRUE(pump.Until([&] { return failures() == attempt; }));
    }
    EXPECT_EQ(disconnectedEvents, 1);
    server.SetListening(true);
    pump.Advance(5.0, [&] { return socket->IsConnected(); });
    ASSERT_TRUE(pump.Until([&] { return socket->IsConnected(); }));
    pump.Step();
    ASSERT_TRUE(WaitForFrames(SessionLink, 2));
    EXPECT_EQ(sessionEvents, 1);
}

// A server whose frames cannot be read would have its link dropped at once after every reconnect:
// the client says so once and waits twice as long each time, from 5 s up to 60 s, until a link
// stays up that long.
TEST_F(SessionManagerTest, AServerSendingUnreadableFramesIsToldOnceAndRetriedLessAndLessOften) {
    Link();
    const auto starts = [&] { return log.Count("Start Connection: 127.0.0.1"); };
    std::size_t links = 1;
    for (const double wait : {5.0, 10.0, 20.0, 40.0, 60.0, 60.0}) {
        SCOPED_TRACE(wait);
        server.Send(FakeGameServer::ResponseHeaderBytes(7, 6, 0));  // a length below the header
        ASSERT_TRUE(pump.Until([&] { return socket->GetLinkState() == LinkState::Broken; }));
        pump.Step(0.0);  // the drop is seen: the wait starts here
        EXPECT_DOUBLE_EQ(socket->ReconnectPeriod(), wait);
        const auto before = starts();
        pump.Advance(wait - 0.1);
        EXPECT_EQ(starts(), before) << "no reconnect before the wait is over";
        pump.Advance(0.1);
        EXPECT_EQ(starts(), before + 1);
        ASSERT_TRUE(pump.Until([&] { return socket->IsConnected(); }));
        pump.Step();
        ASSERT_TRUE(WaitForFrames(SessionLink, ++links));
    }
    EXPECT_EQ(log.Count("sent a frame this client cannot read"), 1u);
    pump.Advance(SocketManager::MaxReconnectPeriod);  // a link that stays up brings the 5 s back
    EXPECT_DOUBLE_EQ(socket->ReconnectPeriod(), SocketManager::TimerPeriod);
}

TEST_F(SessionManagerTest, RejoiningThreeTimesBeforeTheLinkComesUpSendsOneLink) {
    Link();
    server.SetListening(false);  // the reconnects fail until the last one
    server.Drop();
    ASSERT_TRUE(pump.Until([&] { return socket->GetLinkState() == LinkState::Broken; }));
    pump.Advance(5.0, [&] { return !socket->IsConnected(); });  // the timer's ReJoin has run
    session->ReJoin();
    session->ReJoin();
    ASSERT_TRUE(pump.Until([&] { return socket->GetLinkState() == LinkState::Broken; }));
    server.SetListening(true);
    session->ReJoin();
    ASSERT_TRUE(pump.Until([&] { return socket->IsConnected(); }));
    pump.Advance(1.0);
    ASSERT_TRUE(WaitForFrames(SessionLink, 2));
    ASSERT_TRUE(SyncRequests());
    EXPECT_EQ(server.FrameCount(SessionLink), 2u);
}

// A connect that completes while Disconnect runs must not leave the link marked for reconnecting:
// a game the host has ended stays ended. The hooks hold the network thread inside the connect's
// completion until Disconnect is under way on the main thread.
TEST_F(SessionManagerTest, AConnectCompletingDuringDisconnectIsNotReconnected) {
    std::atomic<bool> opening{false};
    std::atomic<bool> ending{false};
    socket->testHooks().linkOpening = [&] {
        opening = true;
        support::WaitUntil([&] { return ending.load(); }, [] { std::this_thread::yield(); });
    };
    socket->testHooks().linkEnding = [&] { ending = true; };
    session->SessionConnect(Token, "127.0.0.1", server.PortText());
    ASSERT_TRUE(pump.Until([&] { return opening.load(); }));
    socket->Disconnect();
    // The orderly disconnect runs on the network thread after the connect's completion: once it
    // has reported back, the connect has finished too.
    ASSERT_TRUE(pump.Until([&] { return log.Contains("=====Socket Disconnect Success"); }));
    EXPECT_FALSE(socket->IsConnected());
    EXPECT_FALSE(socket->IsForceConnected());
    pump.Advance(20.0);
    EXPECT_EQ(log.Count("Start Connection: 127.0.0.1"), 1u) << "no reconnect after Disconnect";
    EXPECT_EQ(server.FrameCount(SessionLink), 0u);
}

TEST_F(SessionManagerTest, ABanWhileLinkedEndsTheGameThenCloses) {
    Link();
    server.SendFrame(Ban, 0, {});
    ASSERT_TRUE(pump.Until([&] { return bridge->calls.size() == 3; }));
    EXPECT_EQ(bridge->calls, (std::vector<std::string>{"ClearSessionTokens", "OnGameEnd", "OnClose"}));
    ASSERT_TRUE(pump.Until([&] { return !server.HasClient(); }));
    EXPECT_EQ(server.FrameCount(ExitRoom), 1u) << "the exit-room frame is sent before the disconnect";
    pump.Advance(20.0);
    EXPECT_EQ(log.Count("Start Connection: 127.0.0.1"), 1u) << "a game ended by the server is not reconnected";
    EXPECT_EQ(server.ConnectionCount(), 1);
}

TEST_F(SessionManagerTest, AFailedStartWhileLinkingEndsTheGameThenCloses) {
    StartSession();
    server.SendFrame(GameStartFail, 0, {});
    ASSERT_TRUE(pump.Until([&] { return bridge->calls.size() == 3; }));
    EXPECT_EQ(bridge->calls, (std::vector<std::string>{"ClearSessionTokens", "OnGameEnd", "OnClose"}));
    ASSERT_TRUE(pump.Until([&] { return !server.HasClient(); }));
    EXPECT_EQ(server.FrameCount(ExitRoom), 1u);
}

TEST_F(SessionManagerTest, AnUnansweredLinkLogsAnErrorAndStaysUnlinked) {
    StartSession();
    pump.Advance(30.1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "REQUEST_CODE_SESSION_LINK got no answer within 30 seconds"));
    EXPECT_EQ(session->Session, nullptr);
    EXPECT_EQ(sessionEvents, 0);
}

TEST_F(SessionManagerTest, TheTokenNeverAppearsInTheLog) {
    Link();
    server.SendFrame(LinkToken, 0, support::WireBody().Str("tok-second-secret").Bytes());
    ASSERT_TRUE(WaitForFrames(SessionLink, 2));
    LoseAndReconnect(2);
    pump.Advance(31.0);
    ASSERT_TRUE(log.Contains("<color=aqua>[REQUEST] REQUEST_CODE_SESSION_LINK</color>\n<redacted: 19 bytes>"));
    ASSERT_TRUE(log.Contains("ResponseType: StringResponseData\n<redacted: 21 bytes>"));
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.text.find("secret"), std::string::npos) << entry.text;
    }
}

}  // namespace
}  // namespace Kestrane::Network
