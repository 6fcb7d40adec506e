// A connection handed from one io_context to another, as a room's seats move to the room's thread:
// nothing it has read, written or queued is lost or reordered, and what it reads afterwards is
// handled on the new context's thread.
#include "server/net/Connection.hpp"
#include "wire/RequestFrame.hpp"

#include <gtest/gtest.h>

#include <asio.hpp>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace yut::server {
namespace {

using namespace std::chrono_literals;

class Recorder : public ConnectionHandler {
public:
    explicit Recorder(asio::io_context& target) : target_(target) {}

    void OnFrame(const std::shared_ptr<Connection>&, RequestFrame frame) override {
        std::lock_guard lock(mutex_);
        codes.push_back(frame.code);
        onTarget.push_back(target_.get_executor().running_in_this_thread());
        changed_.notify_all();
    }
    void OnClosed(const std::shared_ptr<Connection>&) override {}

    // Waits until `count` frames were handled; false after the deadline.
    bool WaitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return codes.size() >= count; });
    }

    std::vector<int32_t> codes;
    std::vector<bool> onTarget;

private:
    asio::io_context& target_;
    std::mutex mutex_;
    std::condition_variable changed_;
};

// Two game contexts, each run by a thread of its own, and a blocking client on loopback.
class ConnectionMoveTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto* context : {&a, &b}) {
            guards.emplace_back(asio::make_work_guard(*context));
            threads.emplace_back([context] { context->run(); });
        }
        asio::ip::tcp::acceptor acceptor(clientIo, {asio::ip::make_address("127.0.0.1"), 0});
        client.connect(acceptor.local_endpoint());
        asio::ip::tcp::socket accepted = acceptor.accept(a);
        config.requestBurst = 100000;
        recorder = std::make_shared<Recorder>(b);
        connection = std::make_shared<Connection>(std::move(accepted), config, recorder);
        connection->Start();
    }
    void TearDown() override {
        connection->Close("test over");
        guards.clear();
        for (auto& thread : threads) thread.join();
    }

    void Request(int32_t code) { asio::write(client, asio::buffer(Kestrane::Network::BuildRequestFrame(code, {}))); }

    // Returns once every handler `context` had queued before the call has run.
    static void Drain(asio::io_context& context) {
        std::promise<void> done;
        asio::post(context, [&] { done.set_value(); });
        done.get_future().wait();
    }

    asio::io_context a{1};
    asio::io_context b{1};
    asio::io_context clientIo;
    asio::ip::tcp::socket client{clientIo};
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> guards;
    std::vector<std::thread> threads;
    ServerConfig config;
    std::shared_ptr<Recorder> recorder;
    std::shared_ptr<Connection> connection;
};

TEST_F(ConnectionMoveTest, RequestsReadAfterTheMoveAreHandledOnTheNewThreadInOrder) {
    for (int32_t code = 1; code <= 20; ++code) Request(code);
    ASSERT_TRUE(recorder->WaitFor(20));
    connection->MoveTo(b);
    Drain(a);  // The move has run on the old thread.
    for (int32_t code = 21; code <= 40; ++code) Request(code);
    ASSERT_TRUE(recorder->WaitFor(40));
    for (int32_t i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(recorder->codes[static_cast<std::size_t>(i)], i + 1);
        EXPECT_EQ(recorder->onTarget[static_cast<std::size_t>(i)], i >= 20);
    }
}

TEST_F(ConnectionMoveTest, AMoveWaitsForTheQueuedWritesWhichArriveWholeAndInOrder) {
    // Far more than the socket buffers hold while the client does not read: most of it waits in
    // the connection's queue for the asynchronous write when the move is asked for.
    constexpr int FRAMES = 16000;
    constexpr std::size_t FRAME_BYTES = 1024;
    for (int i = 0; i < FRAMES; ++i) {
        auto bytes = std::make_shared<std::vector<uint8_t>>(FRAME_BYTES);
        for (std::size_t k = 0; k < FRAME_BYTES; ++k) (*bytes)[k] = static_cast<uint8_t>(i + k);
        connection->Send(std::move(bytes));
    }
    connection->MoveTo(b);
    std::vector<uint8_t> received(FRAMES * FRAME_BYTES);
    asio::read(client, asio::buffer(received));
    for (int i = 0; i < FRAMES; ++i) {
        for (std::size_t k = 0; k < FRAME_BYTES; k += 257) {
            ASSERT_EQ(received[static_cast<std::size_t>(i) * FRAME_BYTES + k], static_cast<uint8_t>(i + k))
                << "frame " << i << " byte " << k;
        }
    }
    // The last write's completion ran on the old thread by the second fence at the latest; the move
    // follows it there, and the connection reads on its new thread.
    Drain(a);
    Drain(a);
    Request(7);
    ASSERT_TRUE(recorder->WaitFor(1));
    EXPECT_FALSE(connection->IsClosed());
    EXPECT_TRUE(recorder->onTarget.back());
}

}  // namespace
}  // namespace yut::server
