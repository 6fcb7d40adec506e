#include "base/log/Log.hpp"

#include <gtest/gtest.h>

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

}  // namespace base
