#pragma once
// The one log of the process: three levels (information, warning, error) over spdlog, written by
// the client module and by the server alike. Each half writes on its own channel, so that the
// console tells the server's lines apart ("[server]") and `yut play` can quiet one half; files and
// captures see the lines of both.
//
//   base::Log::Info("connected to {}", host);         // fmt-style formatting, module channel
//   base::ServerLog::Warning("room {} ended", id);   // server channel
//   base::LogCapture capture;                         // tests: records every line while alive
//   EXPECT_TRUE(capture.Contains("connected"));
//
// spdlog stays out of this header so that including it costs little.
#include <fmt/format.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace base {

enum class LogLevel { Debug, Info, Warning, Error };

enum class LogChannel { Module, Server };

template <LogChannel Channel>
class ChannelLog {
public:
    static void Write(LogLevel level, std::string_view text);

    // Lines of a hot path (per connection, per frame): not even formatted unless something would
    // show them (the console's level is Debug, or a capture is alive).
    template <typename... Args>
    static void Debug(fmt::format_string<Args...> format, Args&&... args) {
        if (DebugWanted()) Write(LogLevel::Debug, fmt::format(format, std::forward<Args>(args)...));
    }
    static bool DebugWanted();

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <typename... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    static constexpr std::size_t DefaultFileBytes = 10u * 1024u * 1024u;
    static constexpr std::size_t DefaultKeptFiles = 3;

    // Also writes this channel's lines to this file (the app's --log-file), appending to what it
    // holds. When the next line would take it past maxBytes the file is rotated: it becomes the
    // first of `keptFiles` numbered older copies (app.log -> app.1.log -> app.2.log ...; the oldest
    // goes), so the log never takes more than (keptFiles + 1) * maxBytes. Returns false if it
    // cannot be opened.
    static bool AddFileSink(const std::string& path, std::size_t maxBytes = DefaultFileBytes,
                            std::size_t keptFiles = DefaultKeptFiles);
    // Silences this channel on the console (tests keep their output readable; captures still see
    // everything).
    static void SetConsoleEnabled(bool enabled);
    // Shows only this channel's lines of this level and above on the console (files and captures
    // see everything).
    static void SetConsoleLevel(LogLevel minimum);
};

extern template class ChannelLog<LogChannel::Module>;
extern template class ChannelLog<LogChannel::Server>;

// The client module's lines (engine, message client, web client, match).
using Log = ChannelLog<LogChannel::Module>;
// The reference server's lines. Session tokens are never passed to the log.
using ServerLog = ChannelLog<LogChannel::Server>;

struct LogEntry {
    LogLevel level;
    std::string text;
    LogChannel channel = LogChannel::Module;
};

// Records every log line of either channel written while it is alive (thread-safe; nested captures
// each see all lines).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    std::vector<std::string> Lines() const;
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    std::size_t Count(std::string_view fragment) const;
    void Clear();
    // Waits (bounded) until `count` lines holding the fragment have been written, for lines that
    // another thread writes.
    bool WaitFor(std::string_view fragment, std::chrono::milliseconds wait, std::size_t count = 1);

    void Record(LogChannel channel, LogLevel level, std::string_view text);

private:
    std::size_t CountLocked(std::string_view fragment) const;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<LogEntry> entries_;
};

}  // namespace base
