#include "screens/UIBase.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"

namespace Kestrane::Common {
namespace {

TEST(UIBaseTest, ActionsFromAnotherThreadRunOnTheMainThreadAtTheNextFixedStepInOrder) {
    engine::Runtime runtime;
    auto* screen = runtime.CreateObject("Screen").AddComponent<UIBase>();
    runtime.Step(0.0);  // started; no fixed step yet
    engine::LogCapture log;

    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            screen->RenderSafety([&, i] {
                ran.push_back(i);
                threads.push_back(std::this_thread::get_id());
                // Queued during the drain: runs in the same step.
                if (i == 2) screen->RenderSafety([&] { ran.push_back(3); });
            });
        }
    });
    worker.join();
    EXPECT_TRUE(ran.empty());  // nothing runs on the caller's thread

    runtime.Step(0.01);  // no fixed step falls in this frame
    EXPECT_TRUE(ran.empty());
    runtime.Step(0.01);  // 0.02 s: one fixed step
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    int lines = 0;
    for (const auto& entry : log.Entries())
        lines += entry.text == "====Call SafeRender" && entry.level == engine::LogLevel::Info;
    EXPECT_EQ(lines, 4);

    runtime.Step(0.02);
    EXPECT_EQ(ran.size(), 4u);
}

}  // namespace
}  // namespace Kestrane::Common
