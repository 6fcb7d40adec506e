// The socket client against a scripted server on loopback: connecting, cutting frames, the
// heartbeat, the connection events, dropping broken links and disconnecting.
#include "network/SocketManager.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/core/Runtime.hpp"

#include "network/SocketErrors.hpp"
#include "support/NetworkTest.hpp"
#include "support/RecordingObserver.hpp"
#include "support/WireBody.hpp"
#include "wire/CommonRecords.hpp"

namespace Kestrane::Network {
namespace {

using support::FakeGameServer;
using support::NetworkTest;
using support::RecordingObserver;
using Throws = RecordingObserver<std::vector<Int64ResponseData>>;
using Empties = RecordingObserver<EmptyResponseData>;

// Follows one socket client through connecting, receiving, sending, losing the link and
// disconnecting, with a scripted server at the other end. Bytes are read on a network thread,
// while observers and connection events are called on the main thread as the pump runs frames.
// Tests therefore wait for a condition, or for the client to have read what was sent, before they
// check results. The link state and the connected flag are separate: the network side can mark the
// link Broken while IsConnected stays true until the next heartbeat. Connection events follow at a
// fixed step, so they need frame time to move.
constexpr int ThrowYut = 30140;
constexpr int GameStartFail = 20097;
constexpr int Ban = 10012;
constexpr int TellTime = 16;

// The count in the header is the number of values, and the body holds them in order: {0, 3} gives
// count 2 and two longs.
std::vector<uint8_t> ThrowFrame(std::initializer_list<int64_t> values) {
    support::WireBody body;
    for (auto v : values) body.Long(v);
    return FakeGameServer::ResponseFrame(ThrowYut, static_cast<int32_t>(values.size()), body.Bytes());
}

std::vector<uint8_t> EmptyFrame(int code) { return FakeGameServer::ResponseFrame(code, 0, std::span<const uint8_t>{}); }

using SocketManagerTest = NetworkTest;

TEST_F(SocketManagerTest, ConnectRaisesConnectedOnceAtTheNextFixedStepOnTheMainThread) {
    ConnectSocket();
    EXPECT_EQ(connectedEvents, 0) << "frame time has not moved: no fixed step yet";
    pump.Step(0.02);
    EXPECT_EQ(connectedEvents, 1);
    // A further second holds many fixed steps, which shows that the event follows the change of
    // state and is not repeated while the link stays up.
    pump.Advance(1.0);
    EXPECT_EQ(connectedEvents, 1);
    EXPECT_EQ(disconnectedEvents, 0);
    ASSERT_EQ(eventThreads.size(), 1u);
    EXPECT_EQ(eventThreads[0], mainThread);
    EXPECT_TRUE(socket->IsForceConnected());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Start Connection: 127.0.0.1"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Connection Successful: 127.0.0.1"));
}

TEST_F(SocketManagerTest, AssemblesAHeaderSplitOverThreeReadsOnce) {
    Empties empties({GameStartFail});
    ConnectSocket();
    const auto frame = EmptyFrame(GameStartFail);
    for (int part = 0; part < 3; ++part) {
        // The pieces are bytes 0 to 3, 4 to 7 and 8 to 11, which together make the 12-byte header.
        // With no body to follow, the third piece completes the frame.
        server.Send({frame.begin() + part * 4, frame.begin() + part * 4 + 4});
        ASSERT_TRUE(ReceiveAllSent());  // the client has read this piece alone
        EXPECT_EQ(empties.received.size(), part < 2 ? 0u : 1u) << "after piece " << part;
    }
    ASSERT_EQ(empties.received.size(), 1u);
    EXPECT_EQ(empties.received[0].code, GameStartFail);
    EXPECT_EQ(empties.received[0].thread, mainThread);
}

TEST_F(SocketManagerTest, HandlesFramesMergedInOneReadInOrderEachOnce) {
    Throws throws({ThrowYut});
    Empties empties({Ban});
    std::vector<int> order;
    // Both observers append to the same vector, so the order across two record types can be
    // compared.
    throws.onReceive = [&](int code) { order.push_back(code); };
    empties.onReceive = [&](int code) { order.push_back(code); };
    ConnectSocket();

    // An empty-body frame between two list frames: it completes with its header and the next
    // header is read right after it.
    auto burst = ThrowFrame({0, 3});
    auto empty = EmptyFrame(Ban);
    auto last = ThrowFrame({1, 5});
    burst.insert(burst.end(), empty.begin(), empty.end());
    burst.insert(burst.end(), last.begin(), last.end());
    // One send carries all three frames, so the reader has to find each boundary from the lengths
    // inside the bytes.
    server.Send(burst);

    ASSERT_TRUE(ReceiveAllSent());
    EXPECT_EQ(order, (std::vector<int>{ThrowYut, Ban, ThrowYut}));
    ASSERT_EQ(throws.received.size(), 2u);
    ASSERT_EQ(throws.received[0].data->size(), 2u);
    // The second values differ, 3 in the first list and 5 in the last, so a list delivered twice
    // or swapped would show.
    EXPECT_EQ((*throws.received[0].data)[1].value, 3);
    EXPECT_EQ((*throws.received[1].data)[1].value, 5);
}

TEST_F(SocketManagerTest, SendsTheHeartbeatEveryFiveSecondsOfFrameTime) {
    ConnectSocket();
    // The timers started with the object at frame time 0; the link came up before any time passed.
    pump.Advance(4.98);
    // Syncing before the count makes zero mean that no heartbeat was sent, not that one is still
    // on its way.
    ASSERT_TRUE(SyncRequests());
    EXPECT_EQ(server.FrameCount(TellTime), 0u);
    // Each pass steps onto a multiple of five seconds and then stops just short of the next: 4.98
    // + 0.02 = 5.00 brings beat 1, and 9.98 must still show one.
    for (std::size_t beat = 1; beat <= 3; ++beat) {
        pump.Step(0.02);
        ASSERT_TRUE(WaitForFrames(TellTime, beat));
        pump.Advance(4.98);
        ASSERT_TRUE(SyncRequests());
        EXPECT_EQ(server.FrameCount(TellTime), beat);
    }
    for (const auto& frame : server.FramesWithCode(TellTime)) EXPECT_TRUE(frame.body.empty());
    EXPECT_EQ(server.PendingBytes(), 0u) << "every heartbeat is a whole 8-byte frame";
}

TEST_F(SocketManagerTest, APeerCloseIsSeenByTheNextHeartbeat) {
    ConnectSocket();
    pump.Step(0.02);
    ASSERT_EQ(connectedEvents, 1);
    server.Drop();
    // The receive side only marks the link Broken. The connected flag is left for the heartbeat to
    // clear.
    ASSERT_TRUE(pump.Until([&] { return socket->GetLinkState() == LinkState::Broken; }));
    EXPECT_TRUE(socket->IsConnected()) << "the loss is noticed by the heartbeat, not by the receive loop";

    // At most one heartbeat interval is needed, and the condition stops the advance as soon as the
    // flag falls.
    pump.Advance(5.0, [&] { return !socket->IsConnected(); });
    EXPECT_FALSE(socket->IsConnected());
    // A lost link leaves this flag set, whereas a call to Disconnect clears it.
    EXPECT_TRUE(socket->IsForceConnected());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ErrorCode: "));
    // The disconnected event is raised at a fixed step after the flag has fallen, so one more step
    // has to run.
    pump.Step(0.02);
    EXPECT_EQ(disconnectedEvents, 1);
    EXPECT_EQ(eventThreads.back(), mainThread);
    EXPECT_EQ(server.FrameCount(TellTime), 0u) << "no heartbeat started on the closed socket";
}

TEST_F(SocketManagerTest, AResetConnectionEndsTheReceiveLoopAndTheLink) {
    ConnectSocket();
    // A reset ends the read with an error instead of an orderly close, yet it must lead to the
    // same Broken state and the same drop at the heartbeat.
    server.Reset();
    ASSERT_TRUE(pump.Until([&] { return socket->GetLinkState() == LinkState::Broken; }));
    pump.Advance(5.0, [&] { return !socket->IsConnected(); });
    EXPECT_FALSE(socket->IsConnected());
}

TEST_F(SocketManagerTest, HostileLengthsDropTheConnectionAsBroken) {
    struct Case {
        const char* name;
        int32_t length;
    };
    // The length counts eight bytes besides the body, so 7 is one below the smallest legal value,
    // and 8 + DefaultMaxBodySize + 1 announces a body one byte over the cap.
    const Case cases[] = {
        {"length below the header", 7},
        {"negative length", -1},
        {"body above the cap", static_cast<int32_t>(8 + SocketManager::DefaultMaxBodySize + 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without clearing, the message logged for an earlier case would satisfy the check for
        // this one.
        log.Clear();
        ConnectSocket();
        // Only a header is sent, so the client has to reject the length before any body arrives.
        server.Send(FakeGameServer::ResponseHeaderBytes(c.length, 6, 0));
        ASSERT_TRUE(pump.Until([&] { return socket->GetLinkState() == LinkState::Broken && !server.HasClient(); }));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "dropped as broken"));
        pump.Advance(5.0, [&] { return !socket->IsConnected(); });
        EXPECT_FALSE(socket->IsConnected());
    }
}

TEST_F(SocketManagerTest, ABodyThatFailsToDecodeClosesTheSocket) {
    Throws throws({ThrowYut});
    ConnectSocket();
    // Count 2 but only one record's bytes.
    server.Send(FakeGameServer::ResponseFrame(ThrowYut, 2, support::WireBody().Long(1).Bytes()));
    // The client closes its end by itself here, as the server never drops the connection.
    ASSERT_TRUE(pump.Until([&] { return !server.HasClient(); }));
    EXPECT_EQ(socket->GetLinkState(), LinkState::Broken);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "could not be handled"));
    ASSERT_TRUE(ReceiveAllSent());
    // The one record that could be read is not delivered: a list that fails to decode reaches no
    // observer at all.
    EXPECT_TRUE(throws.received.empty());
}

TEST_F(SocketManagerTest, AnUnboundCodeIsDroppedAndTheLoopGoesOn) {
    Empties empties({Ban});
    ConnectSocket();
    // The unbound frame has a body of two ints. The reader must skip exactly those bytes, or the
    // Ban header behind it would be read from the wrong place.
    auto bytes = FakeGameServer::ResponseFrame(12345, 0, support::WireBody().Int(1).Int(2).Bytes());
    auto ban = EmptyFrame(Ban);
    bytes.insert(bytes.end(), ban.begin(), ban.end());
    server.Send(bytes);
    ASSERT_TRUE(pump.Until([&] { return empties.received.size() == 1; }));
    EXPECT_TRUE(log.Contains("해당하는 코드가 없습니다. (12345)"));
    EXPECT_EQ(socket->GetLinkState(), LinkState::Open);
}

TEST_F(SocketManagerTest, SendsFramesWholeAndInCallOrder) {
    ConnectSocket();
    // The arguments are joined with line feeds, so i = 7 is sent as the body "1\n7\n40".
    for (int i = 0; i < 50; ++i) {
        socket->Request(QuillmoorRequestCode::REQUEST_CODE_EVENT_ACTION, {"1", std::to_string(i), "40"});
    }
    socket->Request(KestraneRequestCode::REQUEST_CODE_CHAT, {"hi"});
    // The chat request was made last, so its arrival means that the fifty before it have arrived
    // too if order is kept.
    ASSERT_TRUE(WaitForFrames(3, 1));
    const auto frames = server.Frames();
    ASSERT_EQ(frames.size(), 51u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(frames[i].code, 310);
        EXPECT_EQ(frames[i].BodyText(), "1\n" + std::to_string(i) + "\n40");
    }
    EXPECT_EQ(frames[50].BodyText(), "hi");
    EXPECT_TRUE(log.Contains("<color=aqua>[REQUEST] REQUEST_CODE_CHAT</color>\nhi"));
}

TEST_F(SocketManagerTest, ARequestWithoutALinkReportsWhyItWasNotSent) {
    // Request returns the reason directly and also logs it with the name of the request.
    EXPECT_EQ(socket->Request(KestraneRequestCode::REQUEST_CODE_CHAT, {"hi"}), std::errc::not_connected);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "REQUEST_CODE_CHAT was not sent"));
}

TEST_F(SocketManagerTest, DisconnectSendsQueuedFramesClosesAndStopsReconnecting) {
    ConnectSocket();
    // Lets the connected event be raised first, so that the later fall of the flag is seen as a
    // change.
    pump.Step(0.02);
    socket->Request(KestraneRequestCode::REQUEST_CODE_EXITROOM);
    // Called straight after the request with no frame in between, so the exit-room frame may still
    // be queued.
    socket->Disconnect();
    EXPECT_FALSE(socket->IsConnected());
    EXPECT_FALSE(socket->IsForceConnected());
    ASSERT_TRUE(pump.Until([&] { return !server.HasClient(); }));
    EXPECT_EQ(server.FrameCount(12), 1u) << "the exit-room frame goes out before the disconnect";
    // This log line marks the end of the disconnect, which finishes after the call has returned.
    ASSERT_TRUE(pump.Until([&] { return log.Contains("=====Socket Disconnect Success"); }));
    pump.Step(0.02);
    // Once when `connected` fell at the fixed step, once when the disconnect completed.
    EXPECT_EQ(disconnectedEvents, 2);
    for (auto id : eventThreads) EXPECT_EQ(id, mainThread);

    // Twenty seconds would hold four heartbeats. One connection in total and no heartbeat show
    // that nothing tries to bring the link back.
    pump.Advance(20.0);
    EXPECT_EQ(server.ConnectionCount(), 1);
    EXPECT_EQ(server.FrameCount(TellTime), 0u);
}

TEST_F(SocketManagerTest, DisconnectWithoutASocketRaisesNothing) {
    socket->Disconnect();
    pump.Advance(1.0);
    EXPECT_EQ(disconnectedEvents, 0);
    EXPECT_FALSE(socket->IsForceConnected());
}

TEST_F(SocketManagerTest, ARefusedConnectLeavesTheLinkDownWithoutEvents) {
    uint16_t closedPort;
    {
        FakeGameServer gone;
        // A server that is started and destroyed yields a port that was just in use and now has no
        // listener, so the connect is refused.
        closedPort = gone.Port();
    }
    socket->Connect("127.0.0.1", std::to_string(closedPort));
    // A refused attempt ends as Broken, unlike a rejected address, which leaves the state at None.
    ASSERT_TRUE(pump.Until([&] { return socket->GetLinkState() == LinkState::Broken; }));
    pump.Advance(1.0);
    EXPECT_FALSE(socket->IsConnected());
    EXPECT_FALSE(socket->IsForceConnected());
    EXPECT_EQ(connectedEvents, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Connection Failed: 127.0.0.1"));
}

TEST_F(SocketManagerTest, ConnectRejectsBadPortsAndNamesWithoutChangingState) {
    // 70000 is above 65535, the largest port number. The last pair has a valid port and an empty
    // host, so it fails at the name instead.
    const std::pair<std::string, std::string> cases[] = {
        {"127.0.0.1", "abc"}, {"127.0.0.1", "70000"}, {"127.0.0.1", "-1"}, {"127.0.0.1", ""}, {"", "5000"},
    };
    for (const auto& [host, port] : cases) {
        SCOPED_TRACE(host + ":" + port);
        // Each case must log its own error, so the message of the case before is removed.
        log.Clear();
        socket->Connect(host, port);
        // A port is checked at once; a name on the network thread.
        ASSERT_TRUE(pump.Until([&] { return log.Contains(engine::LogLevel::Error, "Connection to"); }));
        ASSERT_TRUE(pump.Until([&] { return socket->GetLinkState() == LinkState::None; }));
    }
    pump.Advance(1.0);
    EXPECT_EQ(server.ConnectionCount(), 0);
}

// The network thread runs with its module current: what it calls reaches that module's hubs.
TEST_F(SocketManagerTest, TheNetworkThreadReachesTheHubsOfItsOwnModule) {
    const auto mainThread = std::this_thread::get_id();
    // The tap writes these on the network thread and the test reads them on the main thread, so
    // they are atomic.
    std::atomic<const void*> seen{nullptr};
    std::atomic<bool> otherThread{false};
    socket->SetFrameTap([&](const ResponseHeader&, std::span<const uint8_t>) {
        otherThread = std::this_thread::get_id() != mainThread;
        // Stores the address of the hub as the network thread finds it. Comparing it with the main
        // thread's address shows that both use one instance.
        seen = &DataNotificationManager<EmptyResponseData>::GetInstance();
    });
    ConnectSocket();
    server.SendFrame(Ban, 0, {});
    ASSERT_TRUE(ReceiveAllSent());
    EXPECT_TRUE(otherThread);
    EXPECT_EQ(seen.load(), &DataNotificationManager<EmptyResponseData>::GetInstance());
    // The tap holds references to locals of this test, so it is removed before they go out of
    // scope.
    socket->SetFrameTap({});
}

// The name is looked up on the network thread: frames go on while a slow resolver works, and the
// connect completes once it answers. An open link survives a name that does not resolve.
TEST_F(SocketManagerTest, ASlowResolverHoldsUpNoFrameAndTheConnectCompletesAfter) {
    std::mutex mutex;
    std::condition_variable answered;
    bool release = false;
    std::atomic<int> asked{0};
    // Replaces the name lookup: one name fails at once, and any other blocks until the test sets
    // release.
    socket->testHooks().resolve = [&](const std::string& host) -> std::vector<std::string> {
        ++asked;
        if (host == "nowhere.invalid") throw std::system_error(std::make_error_code(std::errc::host_unreachable));
        std::unique_lock lock(mutex);
        // The predicate covers a release set before the wait begins as well as a spurious wake.
        // The time limit keeps the network thread from blocking forever if the test stops early.
        answered.wait_for(lock, std::chrono::seconds(30), [&] { return release; });
        // The link-local address comes first and has to be passed over for the connect to reach
        // the loopback server.
        return {"fe80::1", "127.0.0.1"};
    };
    socket->Connect("slow.example", server.PortText());
    ASSERT_TRUE(pump.Until([&] { return asked == 1; }));
    const long before = runtime.frameCount();
    // The lookup is still blocked during these steps, as release is set only afterwards.
    for (int i = 0; i < 30; ++i) runtime.Step(0.02);
    EXPECT_EQ(runtime.frameCount(), before + 30) << "every frame ran while the name was looked up";
    EXPECT_EQ(socket->GetLinkState(), LinkState::Connecting);
    EXPECT_FALSE(socket->IsConnected());
    EXPECT_EQ(server.ConnectionCount(), 0);
    {
        // Setting the flag under the lock prevents a lost wake-up between the resolver's check of
        // the predicate and its sleep.
        std::lock_guard lock(mutex);
        release = true;
    }
    answered.notify_all();
    ASSERT_TRUE(pump.Until([&] { return socket->IsConnected() && server.HasClient(); }));
    pump.Step(0.02);
    EXPECT_EQ(connectedEvents, 1);
    EXPECT_TRUE(log.Contains("Connection Successful: slow.example"));

    socket->Connect("nowhere.invalid", server.PortText());
    ASSERT_TRUE(pump.Until([&] { return log.Contains(engine::LogLevel::Error, "the name does not resolve"); }));
    // The failed lookup must bring the state back to Open, the state of the link that was up
    // before this connect.
    ASSERT_TRUE(pump.Until([&] { return socket->GetLinkState() == LinkState::Open; }));
    EXPECT_TRUE(SyncRequests()) << "the link before the failed lookup still carries requests";
}

TEST_F(SocketManagerTest, APortWithSurroundingWhiteSpaceIsAccepted) {
    // A leading space and a trailing carriage return are stripped before the port is read as a
    // number.
    socket->Connect("127.0.0.1", " " + server.PortText() + "\r");
    ASSERT_TRUE(pump.Until([&] { return socket->IsConnected(); }));
}

TEST_F(SocketManagerTest, WithDebugOffOnlyErrorsAreWritten) {
    // Switched off before connecting, since the first of the lines checked below is written when
    // the connection starts.
    socket->isDebug = false;
    Empties empties({Ban});
    ConnectSocket();
    socket->Request(KestraneRequestCode::REQUEST_CODE_CHAT, {"hi"});
    server.SendFrame(Ban, 0, {});
    ASSERT_TRUE(pump.Until([&] { return empties.received.size() == 1; }));
    // A length of 3 is below the minimum of eight, which forces an error line and shows that
    // errors are still written.
    server.Send(FakeGameServer::ResponseHeaderBytes(3, 6, 0));
    ASSERT_TRUE(pump.Until([&] { return socket->GetLinkState() == LinkState::Broken; }));
    for (const char* text : {"[REQUEST]", "[RESPONSE]", "ResponseType", "Start Connection", "Connection Successful"}) {
        EXPECT_FALSE(log.Contains(text)) << text;
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "dropped as broken"));
}

// Records the frame's order as components see it.
class OrderProbe : public engine::Component {
public:
    OrderProbe(std::vector<std::string>& seen, std::string name) : seen_(seen), name_(std::move(name)) {}
    void Start() override { seen_.push_back("start " + name_); }
    void Update() override { seen_.push_back("update " + name_); }

private:
    // A reference, so both probes and the hooks add to one list and their relative order can be
    // read from it.
    std::vector<std::string>& seen_;
    std::string name_;
};

// Messages decoded since the last frame reach their observers at one point of the frame: after
// the input hooks, before Start and before every Update, wherever the socket client stands in
// creation order.
TEST(SocketManagerFrameTest, DeliveriesComeAfterInputAndBeforeStartAndEveryUpdate) {
    engine::LogCapture log;
    FakeGameServer server;
    engine::Runtime runtime;
    support::FramePump pump(runtime);
    std::vector<std::string> seen;
    auto inputHook = runtime.AddHook(engine::FramePhase::Input, [&] { seen.push_back("input"); });
    // Created ahead of the socket client, so its Update would run before the delivery if messages
    // were handed out in the client's own Update.
    runtime.CreateObject("Earlier").AddComponent<OrderProbe>(seen, "earlier");
    auto* socket = runtime.CreateObject("Network").AddComponent<SocketManager>();
    Empties bans({Ban});
    bans.onReceive = [&](int) { seen.push_back("delivered"); };
    socket->Connect("127.0.0.1", server.PortText());
    ASSERT_TRUE(pump.Until([&] { return socket->IsConnected() && server.HasClient(); }));

    server.SendFrame(Ban, 0, {});
    // Waits on the byte count while only yielding. Using the pump would run frames and deliver the
    // message before the measured one.
    ASSERT_TRUE(support::WaitUntil([&] { return socket->ReceivedByteCount() >= server.SentByteCount(); },
                                   [] { std::this_thread::yield(); }));
    // Created just before the measured frame, so its Start is still due and falls into that frame.
    runtime.CreateObject("Later").AddComponent<OrderProbe>(seen, "later");
    // Drops what the frames run during the connect have recorded.
    seen.clear();
    // Exactly one frame, with no time added, so each entry appears once.
    runtime.Step(0.0);
    EXPECT_EQ(seen, (std::vector<std::string>{"input", "delivered", "start later", "update earlier", "update later"}));
}

TEST(SocketManagerAddressTest, PicksTheFirstAddressThatIsNotIPv6LinkLocal) {
    struct Case {
        std::vector<std::string> addresses;
        std::optional<std::string> chosen;
    };
    const Case cases[] = {
        {{"127.0.0.1"}, "127.0.0.1"},
        {{"fe80::1", "::1", "127.0.0.1"}, "::1"},
        {{"febf::1", "10.0.0.1"}, "10.0.0.1"},  // febf:: is still inside fe80::/10
        {{"fec0::1"}, "fec0::1"},               // just outside it
        {{"fe80::1"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) {
        // Despite the method's name an IPv6 address is a valid result. When every entry is
        // link-local, or the list is empty, there is no result.
        EXPECT_EQ(SocketManager::GetHostIPv4(c.addresses), c.chosen);
    }
}

}  // namespace
}  // namespace Kestrane::Network
