#include "base/log/Log.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace base {

TEST(LogTest, CaptureRecordsLevelAndTextWhileAlive) {
    Log::Info("before");
    LogCapture capture;
    Log::Warning("[Singleton] {} is null", "SoundManager");
    Log::Error("broken");
    EXPECT_FALSE(capture.Contains("before"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "[Singleton] SoundManager is null"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "broken"));
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "broken"));
    EXPECT_EQ(capture.Entries().size(), 2u);
}

// The module and the server write to one log: a capture sees both halves, each line with its channel.
TEST(LogTest, OneCaptureSeesBothChannelsAndWaitsForALineFromAnotherThread) {
    LogCapture capture;
    Log::Info("module line");
    std::thread server([] { ServerLog::Warning("room {} ended", 3); });
    EXPECT_TRUE(capture.WaitFor("room 3 ended", std::chrono::seconds(10)));
    server.join();
    const auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].channel, LogChannel::Module);
    EXPECT_EQ(entries[1].channel, LogChannel::Server);
    EXPECT_EQ(entries[1].level, LogLevel::Warning);
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"module line", "room 3 ended"}));
    EXPECT_FALSE(capture.WaitFor("never written", std::chrono::milliseconds(1)));
}

}  // namespace base
