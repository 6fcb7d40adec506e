#pragma once
// The platform log: three levels (information, warning, error) over spdlog.
//
//   engine::Log::Info("connected to {}", host);   // fmt-style formatting
//   engine::LogCapture capture;                    // tests: records every line while alive
//   EXPECT_TRUE(capture.Contains("connected"));
//
// spdlog stays out of this header so that including it costs little.
#include <fmt/format.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Write(LogLevel level, std::string_view text);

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

    // Also writes every line to this file (the app's --log-file), appending to what it holds. When
    // the next line would take it past maxBytes the file is rotated: it becomes the first of
    // `keptFiles` numbered older copies (app.log -> app.1.log -> app.2.log ...; the oldest goes), so
    // the log never takes more than (keptFiles + 1) * maxBytes. Returns false if it cannot be opened.
    static bool AddFileSink(const std::string& path, std::size_t maxBytes = DefaultFileBytes,
                            std::size_t keptFiles = DefaultKeptFiles);
    // Silences the console (tests keep their output readable; captures still see everything).
    static void SetConsoleEnabled(bool enabled);
    // Shows only lines of this level and above on the console (files and captures see everything).
    static void SetConsoleLevel(LogLevel minimum);
};

struct LogEntry {
    LogLevel level;
    std::string text;
};

// Records every log line written while it is alive (nested captures each see all lines).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    std::size_t Count(std::string_view fragment) const;
    void Clear();

    void Record(LogLevel level, std::string_view text);

private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
};

}  // namespace engine
