// The sidecar calls against a small recording HTTP server on loopback standing in for the sidecar.
#include "server/admin/AgonesSdk.hpp"

#include <gtest/gtest.h>

#include <httplib.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace yut::server {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Records each call's path in order; answers `status` (500 for the first `failFirst` calls).
class RecordingSidecar {
public:
    explicit RecordingSidecar(int port = 0) {
        for (const char* path : {"/ready", "/health", "/shutdown"}) {
            // The three paths share one handler. It waits out a hang before it records the call,
            // so a hung call is not in the list until it is released. The wait gives up the mutex,
            // which lets Hang, Release and WaitUntil run meanwhile.
            http_.Post(path, [this, path](const httplib::Request& request, httplib::Response& response) {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return !hang_; });
                calls_.push_back(path);
                bodies_.push_back(request.body);
                // The status is chosen before the count goes down: after FailFirst(2) the answers
                // are 500, 500, then 200. Failed calls are recorded as well.
                response.status = failFirst_ > 0 ? 500 : 200;
                if (failFirst_ > 0) --failFirst_;
                response.set_content("{}", "application/json");
                changed_.notify_all();
            });
        }
        port_ = port == 0 ? http_.bind_to_any_port("127.0.0.1") : (http_.bind_to_port("127.0.0.1", port) ? port : -1);
        // Throwing before the thread starts leaves no running thread behind to be joined.
        if (port_ <= 0) throw std::runtime_error("the recording sidecar cannot listen");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
    }
    // Hung handlers are released first, since the server cannot finish while they wait. Stopping a
    // server that is not running yet has no effect, and the join would then wait forever, so the
    // loop waits for it to run.
    ~RecordingSidecar() {
        Release();
        while (!http_.is_running()) std::this_thread::yield();
        http_.stop();
        thread_.join();
    }

    uint16_t Port() const { return static_cast<uint16_t>(port_); }
    void FailFirst(int calls) {
        std::lock_guard lock(mutex_);
        failFirst_ = calls;
    }
    void Hang() {
        std::lock_guard lock(mutex_);
        hang_ = true;
    }
    void Release() {
        std::lock_guard lock(mutex_);
        hang_ = false;
        changed_.notify_all();
    }
    // Waits until the calls satisfy the predicate; returns them.
    template <class Predicate>
    std::vector<std::string> WaitUntil(Predicate holds, std::chrono::milliseconds deadline = 10s) {
        std::unique_lock lock(mutex_);
        // The predicate runs with the mutex held. On a timeout the calls so far are returned all
        // the same, so tests must assert on what they get.
        changed_.wait_for(lock, deadline, [&] { return holds(calls_); });
        return calls_;
    }

private:
    httplib::Server http_;
    std::thread thread_;
    int port_ = 0;
    // Guards the recorded calls and bodies, the failure count and the hang flag, which the handler
    // threads share with the test thread.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> calls_;
    std::vector<std::string> bodies_;
    int failFirst_ = 0;
    bool hang_ = false;
};

std::size_t CountOf(const std::vector<std::string>& calls, const std::string& path) {
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), path));
}

AgonesSdk::Options Fast(uint16_t port) {
    AgonesSdk::Options options;
    options.port = port;
    options.healthInterval = 20ms;
    options.retryInterval = 20ms;
    options.requestTimeout = 300ms;
    options.shutdownBudget = 2s;
    return options;
}

TEST(AgonesSdkTest, ReadyThenHealthBeatsThenShutdownInOrder) {
    RecordingSidecar sidecar;
    {
        AgonesSdk sdk(Fast(sidecar.Port()));
        sdk.Ready();
        sidecar.WaitUntil([](const auto& calls) { return CountOf(calls, "/health") >= 3; });
        sdk.Shutdown();
        sidecar.WaitUntil([](const auto& calls) { return CountOf(calls, "/shutdown") == 1; });
    }
    // The predicate holds at once, so this only takes a copy of the list, after the block above
    // has destroyed the sdk.
    const auto calls = sidecar.WaitUntil([](const auto&) { return true; });
    // One ready, at least three health beats and one shutdown make five.
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls.front(), "/ready");
    EXPECT_EQ(calls.back(), "/shutdown");
    EXPECT_EQ(CountOf(calls, "/ready"), 1u);
    EXPECT_EQ(CountOf(calls, "/shutdown"), 1u);
}

TEST(AgonesSdkTest, RetriesWhileTheSidecarIsNotUpOrAnswers500) {
    int port = 0;
    {
        RecordingSidecar probe;  // Finds a free port, then frees it.
        port = probe.Port();
    }
    AgonesSdk sdk(Fast(static_cast<uint16_t>(port)));
    sdk.Ready();  // Nothing listens yet.
    // Attempts made before this server listens reach no handler, so they are missing from the
    // list.
    RecordingSidecar sidecar(port);
    sidecar.FailFirst(2);
    const auto calls = sidecar.WaitUntil([](const auto& c) { return CountOf(c, "/health") >= 1; });
    // Two ready calls answered with 500, the one that is taken and the first health beat make
    // four.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0], "/ready");
    EXPECT_EQ(calls[1], "/ready");
    EXPECT_EQ(calls[2], "/ready") << "retried until it was taken";
    EXPECT_EQ(calls[3], "/health");
}

TEST(AgonesSdkTest, AHangingSidecarNeverBlocksTheCaller) {
    RecordingSidecar sidecar;
    sidecar.Hang();
    const auto start = Clock::now();
    {
        AgonesSdk sdk(Fast(sidecar.Port()));
        sdk.Ready();
        sdk.Shutdown();
        // The limit is below the 300 ms request timeout, so a call that waited for the hung
        // sidecar would fail here. The later 3 s limit covers the 2 s shutdown budget plus one
        // timeout, 2.3 s, with some room to spare.
        EXPECT_LT(Clock::now() - start, 100ms) << "the calls only queue work";
    }
    // The destructor waits for the pending shutdown no longer than its budget and a timeout.
    EXPECT_LT(Clock::now() - start, 3s);
    sidecar.Release();
}

TEST(AgonesSdkTest, ThePortComesFromTheEnvironment) {
    struct Case {
        const char* value;
        std::optional<uint16_t> port;
    };
    // 70000 is above 65535, the largest port, and 93x has a letter after its digits: neither is
    // cut down to a number that fits.
    for (const Case& c : {Case{"9358", 9358}, Case{"", std::nullopt}, Case{"0", std::nullopt},
                          Case{"70000", std::nullopt}, Case{"93x", std::nullopt}}) {
        setenv("AGONES_SDK_HTTP_PORT", c.value, 1);
        EXPECT_EQ(AgonesSdk::PortFromEnvironment(), c.port) << c.value;
    }
    // Covers the variable being absent, and leaves no value behind for later tests in this
    // process.
    unsetenv("AGONES_SDK_HTTP_PORT");
    EXPECT_EQ(AgonesSdk::PortFromEnvironment(), std::nullopt);
}

}  // namespace
}  // namespace yut::server
