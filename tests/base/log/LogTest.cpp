#include "base/log/Log.hpp"

#include <gtest/gtest.h>

#include <string>

#include <fstream>

#include <filesystem>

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

// A chatty match must not fill the disk: the file rotates at its cap and keeps a fixed number of
// older copies, the newest lines always in the named file.
TEST(LogTest, FileSinkRotatesAtItsCapAndKeepsAFixedNumberOfOlderFiles) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / "yut-log-rotation";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "client.log";
    constexpr std::size_t cap = 4096;
    ASSERT_TRUE(Log::AddFileSink(file.string(), cap, 2));
    Log::SetConsoleEnabled(false);
    const std::string chat(100, 'c');
    for (int i = 0; i < 400; ++i) Log::Info("chat {} {}", i, chat);  // about 50 KiB in all
    Log::Info("the last line");
    Log::SetConsoleEnabled(true);

    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        ++files;
        EXPECT_LE(entry.file_size(), cap) << entry.path();
    }
    EXPECT_EQ(files, 3u) << "the file and two older copies";
    EXPECT_TRUE(fs::exists(dir / "client.1.log"));
    EXPECT_TRUE(fs::exists(dir / "client.2.log"));
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("the last line"), std::string::npos);
}

}  // namespace base
