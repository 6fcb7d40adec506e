// The bots' thinking pool: searches run on its own threads, and once it stops, searches not yet
// begun are skipped while the one under way finishes.
#include "server/bots/ThinkingPool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace yut::server {
namespace {

using namespace std::chrono_literals;

// Polls until the fact holds and returns false after five seconds, so a pool that never runs a job
// fails the test instead of hanging it.
template <class Fact>
bool WaitFor(Fact fact) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!fact()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(ThinkingPoolTest, RunsJobsOnItsOwnThreads) {
    ThinkingPool pool(2);
    std::atomic<int> done{0};
    std::atomic<bool> elsewhere{true};
    const auto caller = std::this_thread::get_id();
    for (int i = 0; i < 10; ++i) {
        pool.Post([&] {
            // Checked before the count goes up, so once ten are counted every job has made its
            // check.
            if (std::this_thread::get_id() == caller) elsewhere = false;
            ++done;
        });
    }
    ASSERT_TRUE(WaitFor([&] { return done.load() == 10; }));
    EXPECT_TRUE(elsewhere.load());
}

TEST(ThinkingPoolTest, StopSkipsQueuedJobsAndWaitsForTheOneUnderWay) {
    // With a single thread, the first job keeps the five queued behind it from starting until it
    // is released.
    ThinkingPool pool(1);
    std::atomic<bool> started{false}, release{false}, finished{false};
    std::atomic<int> queuedRan{0};
    pool.Post([&] {
        started = true;
        while (!release) std::this_thread::yield();
        finished = true;
    });
    for (int i = 0; i < 5; ++i) pool.Post([&] { ++queuedRan; });
    // Stopping before the first job has begun could skip it as well.
    ASSERT_TRUE(WaitFor([&] { return started.load(); }));
    // Stop waits for the running job, which ends only when this thread sets release, so it needs a
    // thread of its own.
    std::thread stopper([&] { pool.Stop(); });
    ASSERT_TRUE(WaitFor([&] { return pool.Stopping(); }));
    release = true;
    stopper.join();
    EXPECT_TRUE(finished.load());
    EXPECT_EQ(queuedRan.load(), 0);
}

}  // namespace
}  // namespace yut::server
