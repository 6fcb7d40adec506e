/*
 * Tests a queue that carries actions from worker threads to whichever thread calls RunAll. In the
 * first test an Input hook makes that call, so stepping the runtime drains what four workers
 * enqueue; the second test calls it directly.
 */
#include "engine/core/MainThreadQueue.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/Runtime.hpp"

namespace engine {
namespace {

TEST(MainThreadQueueTest, ActionsFromOtherThreadsRunOnTheMainThreadInOrderPerThread) {
    Runtime runtime;
    MainThreadQueue queue;
    auto hook = runtime.AddHook(FramePhase::Input, [&] { queue.RunAll(); });
    const auto mainId = std::this_thread::get_id();
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> offMain{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                queue.Enqueue([&, t, i] {
                    if (std::this_thread::get_id() != mainId) ++offMain;
                    seen[static_cast<std::size_t>(t)].push_back(i);
                });
            }
        });
    }
    // Reading seen without a lock relies on the actions that write it running inside Step, on this
    // same thread.
    auto total = [&] {
        std::size_t n = 0;
        for (auto& s : seen) n += s.size();
        return n;
    };
    // The frame limit ends the loop if actions get lost, so the test fails at the size check
    // instead of hanging.
    for (int frame = 0; frame < 2'000'000 && total() < kThreads * kEach; ++frame) {
        runtime.Step(0.01);
        std::this_thread::yield();
    }
    for (auto& t : threads) t.join();
    runtime.Step(0.01);
    EXPECT_EQ(offMain, 0);
    for (auto& s : seen) {
        ASSERT_EQ(s.size(), static_cast<std::size_t>(kEach));
        for (int i = 0; i < kEach; ++i) EXPECT_EQ(s[static_cast<std::size_t>(i)], i);
    }
}

TEST(MainThreadQueueTest, ActionsQueuedWhileRunningRunInTheSameCall) {
    MainThreadQueue queue;
    std::vector<int> order;
    queue.Enqueue([&] {
        order.push_back(1);
        queue.Enqueue([&] { order.push_back(3); });
    });
    queue.Enqueue([&] { order.push_back(2); });
    // The nested action lands behind the one already waiting, giving 1, 2, 3, and it is included
    // in the returned count.
    EXPECT_EQ(queue.RunAll(), 3);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(queue.Empty());
}

}  // namespace
}  // namespace engine
