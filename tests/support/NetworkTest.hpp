#pragma once
// The fixture of the message client's socket tests: a runtime with one "Network" object carrying
// the socket client (and, for session tests, the session link and a host bridge), a scripted fake
// server on loopback, a frame pump and a log capture.
//
//   TEST_F(NetworkTest, Something) {
//       ConnectSocket();                          // link up, server has accepted
//       server.SendFrame(10012, 0, {});
//       ASSERT_TRUE(ReceiveAllSent());            // delivered, or never will be
//       EXPECT_EQ(bans.received.size(), 1u);
//   }
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "network/SocketManager.hpp"
#include "support/FakeGameServer.hpp"
#include "support/FramePump.hpp"

namespace support {

class NetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        network = &runtime.CreateObject("Network");
        socket = network->AddComponent<Kestrane::Network::SocketManager>();
        socket->OnSocketConnected.Add([this] {
            ++connectedEvents;
            eventThreads.push_back(std::this_thread::get_id());
        });
        socket->OnSocketDisconnected.Add([this] {
            ++disconnectedEvents;
            eventThreads.push_back(std::this_thread::get_id());
        });
        // One frame, as a scene gives its objects before anything else happens: the socket client
        // has started, so its fixed-step link check runs from the first timed frame of a test.
        runtime.Step(0.0);
    }

    // Connects to the fake server and waits (frame time standing still) until the link is up on
    // both sides.
    void ConnectSocket() {
        const int before = server.ConnectionCount();
        socket->Connect("127.0.0.1", server.PortText());
        ASSERT_TRUE(pump.Until(
            [&] { return socket->IsConnected() && server.ConnectionCount() > before && server.HasClient(); }));
    }

    bool WaitForFrames(int32_t code, std::size_t count) {
        return pump.Until([&] { return server.FrameCount(code) >= count; });
    }

    // Waits until the client has handled every byte the server was given to send, then runs one
    // frame: whatever those bytes carried has reached its observers, and nothing more will.
    bool ReceiveAllSent() {
        const auto sent = server.SentByteCount();
        if (!pump.Until([&] { return socket->ReceivedByteCount() >= sent; })) return false;
        pump.Step(0.0);
        return true;
    }

    // Sends a marker request and waits until the server has it. Frames leave in call order, so
    // every frame the client had sent before is on the server's side too.
    bool SyncRequests() {
        const auto before = server.FrameCount(MarkerCode);
        if (socket->Request(MarkerCode)) return false;
        return WaitForFrames(MarkerCode, before + 1);
    }
    static constexpr int32_t MarkerCode = 15;  // REQUEST_CODE_ALIVE, which nothing else sends

    engine::LogCapture log;
    FakeGameServer server;
    engine::Runtime runtime;
    FramePump pump{runtime};
    engine::Object* network = nullptr;
    Kestrane::Network::SocketManager* socket = nullptr;
    int connectedEvents = 0;
    int disconnectedEvents = 0;
    std::vector<std::thread::id> eventThreads;
    const std::thread::id mainThread = std::this_thread::get_id();
};

}  // namespace support
