// When `yut client` gives up on its link: only when the first connection fails. A link that was up
// and then ended — by the server, or by the module itself leaving the room after the results while
// the result screen waits for the person — never stops the run.
#include "yut/LinkWatch.hpp"

#include <gtest/gtest.h>

#include "support/NetworkTest.hpp"

namespace yut::app {
namespace {

using LinkWatchTest = support::NetworkTest;

TEST_F(LinkWatchTest, AFirstConnectionThatFailsStopsTheRun) {
    FirstConnectionWatch watch;
    EXPECT_FALSE(watch.Failed(nullptr)) << "no scene yet";
    EXPECT_FALSE(watch.Failed(socket)) << "nothing asked to connect yet";
    std::string closedPort;
    {
        support::FakeGameServer gone;
        closedPort = gone.PortText();
    }
    socket->Connect("127.0.0.1", closedPort);
    EXPECT_TRUE(pump.Until([&] { return watch.Failed(socket); }));
}

TEST_F(LinkWatchTest, ALinkThatWasUpNeverStopsTheRun) {
    struct Case {
        const char* name;
        bool serverCloses;
        bool moduleDisconnects;
    };
    for (const Case c : {Case{"the module leaves after the results", false, true},
                         Case{"the server closes after the results, then the module leaves", true, true},
                         Case{"the server closes and the module retries", true, false}}) {
        SCOPED_TRACE(c.name);
        FirstConnectionWatch watch;
        ConnectSocket();
        pump.Step(0.02);
        EXPECT_FALSE(watch.Failed(socket));
        if (c.serverCloses) {
            server.Drop();
            ASSERT_TRUE(pump.Until([&] { return !server.HasClient(); }));
        }
        if (c.moduleDisconnects) socket->Disconnect();
        bool sawDown = false;
        int failedFrames = 0;
        const auto frame = [&] {
            pump.Step(0.02);
            sawDown = sawDown || !socket->IsConnected();
            if (watch.Failed(socket)) ++failedFrames;
        };
        // The socket's thread reads the server's close in its own time, and the next heartbeat
        // tells the frame loop: frames run until then, on a wall-clock deadline.
        EXPECT_TRUE(support::WaitUntil([&] { return sawDown; }, frame)) << "the link goes down";
        // Past a heartbeat and the reconnect after it.
        for (int i = 0; i < 600; ++i) frame();
        EXPECT_EQ(failedFrames, 0);
        socket->Disconnect();
        pump.Step(0.02);
    }
}

}  // namespace
}  // namespace yut::app
