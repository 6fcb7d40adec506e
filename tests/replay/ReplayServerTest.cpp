// The replay server as a client meets it over a real loopback socket: nothing goes out before the
// client's first whole request, then every recorded frame byte for byte and in order; requests are
// read and dropped; a client that connects again gets what was not yet sent.
#include "replay/ReplayServer.hpp"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/time.h>

#include <asio.hpp>
#include <cmath>
#include <limits>
#include <thread>

#include "support/FramePump.hpp"
#include "wire/RequestFrame.hpp"

namespace Kestrane::Network {
namespace {

std::vector<uint8_t> Frame(int32_t code, std::vector<uint8_t> body) {
    std::vector<uint8_t> out(12 + body.size());
    BigEndian::WriteInt32(out.data(), static_cast<int32_t>(body.size() + 8));
    BigEndian::WriteInt32(out.data() + 4, code);
    BigEndian::WriteInt32(out.data() + 8, 0);
    std::copy(body.begin(), body.end(), out.begin() + 12);
    return out;
}

// A blocking client whose reads give up after 10 s, so a missing frame fails the test.
class RawClient {
public:
    explicit RawClient(uint16_t port) : socket_(io_) {
        socket_.connect({asio::ip::make_address("127.0.0.1"), port});
        timeval limit{10, 0};
        setsockopt(socket_.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    }
    void Write(std::span<const uint8_t> bytes) { asio::write(socket_, asio::buffer(bytes.data(), bytes.size())); }
    std::vector<uint8_t> Read(std::size_t size) {
        std::vector<uint8_t> bytes(size);
        asio::error_code error;
        const auto n = asio::read(socket_, asio::buffer(bytes), error);
        bytes.resize(n);
        return bytes;
    }
    void Close() { socket_.close(); }

private:
    asio::io_context io_;
    asio::ip::tcp::socket socket_;
};

bool Wait(const std::function<bool()>& fact) {
    return support::WaitUntil(fact, [] { std::this_thread::yield(); });
}

constexpr double kAtOnce = 1e9;

TEST(ReplayServerTest, SendsNothingBeforeTheFirstWholeRequestThenEveryFrameByteForByte) {
    const std::vector<ReplayRecord> records = {
        {100, Frame(10003, {1, 2})}, {250, Frame(30102, {})}, {900, Frame(30140, std::vector<uint8_t>(70000, 9))}};
    ReplayServer server(records, {kAtOnce});
    RawClient client(server.Port());

    const auto link = BuildRequestFrame(338, std::vector<uint8_t>{'t', 'o', 'k'});
    client.Write(std::span(link).first(5));
    ASSERT_TRUE(Wait([&] { return server.ReceivedByteCount() == 5; }));
    EXPECT_FALSE(server.HasBegun()) << "a request cut short does not start the replay";
    EXPECT_EQ(server.SentCount(), 0u);

    client.Write(std::span(link).subspan(5));
    std::vector<uint8_t> expected;
    for (const auto& record : records) expected.insert(expected.end(), record.frame.begin(), record.frame.end());
    EXPECT_EQ(client.Read(expected.size()), expected);
    ASSERT_TRUE(Wait([&] { return server.AllSent(); }));

    // Whatever the client sends later is read and dropped, one count per whole request.
    const auto heartbeat = BuildRequestFrame(16, {});
    client.Write(heartbeat);
    client.Write(heartbeat);
    ASSERT_TRUE(Wait([&] { return server.DroppedRequestCount() == 3; }));
    EXPECT_EQ(server.ConnectionCount(), 1);
}

TEST(ReplayServerTest, AClientThatConnectsAgainGetsTheFramesNotYetSentFromItsFirstRequestOn) {
    // The second frame is due an hour after the first: only a new connection brings it now.
    const std::vector<ReplayRecord> records = {{0, Frame(10003, {5})}, {3'600'000'000ull, Frame(30148, {6})}};
    ReplayServer server(records, {1.0});
    const auto link = BuildRequestFrame(338, {});
    {
        RawClient first(server.Port());
        first.Write(link);
        EXPECT_EQ(first.Read(records[0].frame.size()), records[0].frame);
        ASSERT_TRUE(Wait([&] { return server.SentCount() == 1; }));
        first.Close();
    }
    RawClient second(server.Port());
    ASSERT_TRUE(Wait([&] { return server.ConnectionCount() == 2; }));
    second.Write(link);
    EXPECT_EQ(second.Read(records[1].frame.size()), records[1].frame);
    ASSERT_TRUE(Wait([&] { return server.AllSent(); }));
}

TEST(ReplayServerTest, RefusesASpeedThatIsNotAPositiveNumber) {
    for (double speed : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(ReplayServer(std::vector<ReplayRecord>{}, {speed}), std::invalid_argument) << speed;
    }
}

}  // namespace
}  // namespace Kestrane::Network
