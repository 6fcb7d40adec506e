#pragma once
// The fixture of the message client's socket tests: a runtime with one "Network" object carrying
// the socket client (and, for session tests, the session link and a host bridge), a scripted fake
// server on loopback, a frame pump and a log capture.
//
//   TEST_F(NetworkTest, Something) {
//       ConnectSocket();                          // link up, server has accepted
//       server.SendFrame(10012, 0, {});
//       ASSERT_TRUE(pump.Until([&] { return bans.received.size() == 1; }));
//   }
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "network/SocketManager.hpp"
#include "support/FakeGameServer.hpp"
#include "support/NetworkPump.hpp"

namespace yut::testing {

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
        ASSERT_TRUE(pump.Until([&] { return socket->IsConnected() && server.ConnectionCount() > before && server.HasClient(); }));
    }

    bool WaitForFrames(int32_t code, std::size_t count) {
        return pump.Until([&] { return server.FrameCount(code) >= count; });
    }

    engine::LogCapture log;
    FakeGameServer server;
    engine::Runtime runtime;
    NetworkPump pump{runtime};
    engine::Object* network = nullptr;
    Kestrane::Network::SocketManager* socket = nullptr;
    int connectedEvents = 0;
    int disconnectedEvents = 0;
    std::vector<std::thread::id> eventThreads;
    const std::thread::id mainThread = std::this_thread::get_id();
};

}  // namespace yut::testing
