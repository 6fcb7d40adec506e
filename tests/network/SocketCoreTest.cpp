// The link state shared by the two threads: a failure reported by the network side (a send that
// failed at completion, a receive loop that ended) is what the next send start reports, and what
// a replaced link still reports is ignored.
#include "network/SocketCore.hpp"

#include <gtest/gtest.h>

#include "network/SocketErrors.hpp"

namespace Kestrane::Network {
namespace {

TEST(SocketCoreTest, AFailureReportedAfterTheStartStopsTheNextSend) {
    SocketCore core;
    uint64_t generation = 0;
    EXPECT_EQ(core.CanSend(generation), std::errc::not_connected) << "no link yet";

    const uint64_t link = core.BeginLink();
    EXPECT_EQ(core.CanSend(generation), std::errc::not_connected) << "still connecting";
    core.LinkOpened(link, "host");
    EXPECT_TRUE(core.connected);
    EXPECT_FALSE(core.CanSend(generation));
    EXPECT_EQ(generation, link);

    core.LinkFailed(link, std::make_error_code(std::errc::broken_pipe));
    EXPECT_EQ(core.State(), LinkState::Broken);
    EXPECT_EQ(core.CanSend(generation), std::errc::broken_pipe);
    // The first reason is kept: a receive loop ending after the failed send does not hide it.
    core.LinkFailed(link, LinkError::PeerClosed);
    EXPECT_EQ(core.CanSend(generation), std::errc::broken_pipe);
    EXPECT_TRUE(core.connected) << "the heartbeat, not the network side, takes the link down";
}

TEST(SocketCoreTest, AReplacedLinkReportsNothing) {
    SocketCore core;
    const uint64_t old = core.BeginLink();
    const uint64_t current = core.BeginLink();
    core.LinkOpened(old, "host");
    EXPECT_FALSE(core.connected);
    core.LinkOpened(current, "host");
    core.LinkFailed(old, LinkError::PeerClosed);
    uint64_t generation = 0;
    EXPECT_FALSE(core.CanSend(generation));

    core.EndLink();
    core.LinkFailed(current, LinkError::PeerClosed);
    EXPECT_EQ(core.State(), LinkState::None);
}

TEST(SocketErrorsTest, NamesSocketErrors) {
    EXPECT_EQ(SocketErrorName(std::make_error_code(std::errc::connection_reset)), "ConnectionReset");
    EXPECT_EQ(SocketErrorName(std::make_error_code(std::errc::broken_pipe)), "Shutdown");
    EXPECT_EQ(SocketErrorName(LinkError::BrokenFrame), "BrokenFrame");
    EXPECT_EQ(SocketErrorName(std::make_error_code(std::errc::no_space_on_device)), "SocketError");
}

}  // namespace
}  // namespace Kestrane::Network
