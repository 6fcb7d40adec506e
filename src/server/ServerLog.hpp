#pragma once
// The server's log: three levels over spdlog, on stderr by default, with a capture for tests.
//
//   ServerLog::Info("room {} started", roomId);
//   ServerLogCapture capture;                      // records every line while alive
//   EXPECT_TRUE(capture.Contains("ignored"));
//
// Session tokens are never passed to this log.
#include <fmt/format.h>

#include <chrono>
#include <condition_variable>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace yut::server {

enum class ServerLogLevel { Debug, Info, Warning, Error };

class ServerLog {
public:
    static void Write(ServerLogLevel level, std::string_view text);
    static void SetConsoleEnabled(bool enabled);
    // The lowest level shown on the console (Info unless set).
    static void SetConsoleLevel(ServerLogLevel level);
    // Whether a debug line would go anywhere (the console shows debug, or a capture is alive).
    static bool DebugWanted();

    // Lines of the hot path (per connection, per frame): not even formatted unless wanted.
    template <typename... Args>
    static void Debug(fmt::format_string<Args...> format, Args&&... args) {
        if (DebugWanted()) Write(ServerLogLevel::Debug, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(ServerLogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(ServerLogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(ServerLogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }
};

// Records every server log line written while it is alive (thread-safe).
class ServerLogCapture {
public:
    ServerLogCapture();
    ~ServerLogCapture();
    ServerLogCapture(const ServerLogCapture&) = delete;
    ServerLogCapture& operator=(const ServerLogCapture&) = delete;

    void Record(ServerLogLevel level, std::string_view text);
    bool Contains(std::string_view fragment) const;
    bool Contains(ServerLogLevel level, std::string_view fragment) const;
    std::vector<std::string> Lines() const;
    std::size_t Count(std::string_view fragment) const;
    // Waits (bounded) until `count` lines holding the fragment have been written.
    bool WaitFor(std::string_view fragment, std::chrono::milliseconds wait, std::size_t count = 1);

private:
    std::size_t CountLocked(std::string_view fragment) const;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::pair<ServerLogLevel, std::string>> lines_;
};

}  // namespace yut::server
