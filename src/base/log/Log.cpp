/*
 * Sends each line of a channel to that channel's spdlog logger and to every live LogCapture, which
 * stores it in memory for queries and waits. Loggers, console sinks and the capture list sit in
 * one process-wide state behind one mutex, and a channel's logger is built on first use. Two
 * atomics beside that state let DebugWanted answer without the mutex. Write takes the state mutex
 * first and a capture's own mutex second, so code holding a capture's mutex must not log.
 */
#include "base/log/Log.hpp"

#include "base/text/PrintableText.hpp"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>

namespace base {
namespace {

struct ChannelState {
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::sinks::sink> console;
};

// Read without the lock on every Debug call, so a hot path pays one load when nobody listens.
std::array<std::atomic<bool>, 2> debugConsole{};
// Mirrors the size of LogState::captures; it changes only together with that list, under the state
// mutex.
std::atomic<int> liveCaptures{0};

std::size_t Index(LogChannel channel) { return channel == LogChannel::Server ? 1 : 0; }

struct LogState {
    std::mutex mutex;
    std::array<ChannelState, 2> channels;
    std::vector<LogCapture*> captures;
};

// A function-local static is built on the first call, so logging works even from another file's
// static initializer.
LogState& State() {
    static LogState state;
    return state;
}

// The caller must hold state.mutex, since the first call for a channel builds its logger here.
ChannelState& Channel(LogState& state, LogChannel channel) {
    auto& entry = state.channels[Index(channel)];
    if (!entry.logger) {
        const bool server = channel == LogChannel::Server;
        entry.console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        entry.logger = std::make_shared<spdlog::logger>(server ? "yut-server" : "yut", entry.console);
        entry.logger->set_pattern(server ? "%H:%M:%S.%e [server] %^%l%$ %v" : "%H:%M:%S.%e %^%l%$ %v");
        // The logger lets debug lines through and each sink filters for itself, so raising console
        // detail later only needs a change to the sink's level.
        entry.logger->set_level(spdlog::level::debug);
        entry.console->set_level(spdlog::level::info);
        entry.logger->flush_on(spdlog::level::info);
    }
    return entry;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

template <LogChannel C>
void ChannelLog<C>::Write(LogLevel level, std::string_view text) {
    // A line may quote what a peer sent: no control code of it reaches a terminal or a log file
    // (line feeds of a dump laid out over lines stay; a quoted text escapes its own, LogText).
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte >= 0x20 && byte < 0x7F) || byte == '\n';
    });
    // Declared outside the branch because text may view it until the end of the function. "a\tb"
    // takes the escaping path, "a\nb" does not.
    std::string escaped;
    if (!plain) {
        escaped = PrintableKeepingLines(text);
        text = escaped;
    }
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Passed as a finished message, not a format string, so braces in the text print as they
    // stand.
    Channel(state, C).logger->log(ToSpd(level), text);
    for (auto* capture : state.captures) capture->Record(C, level, text);
}

template <LogChannel C>
bool ChannelLog<C>::DebugWanted() {
    // Relaxed loads suffice because the flags guard no other data; a call racing with a change may
    // still see the old value.
    return debugConsole[Index(C)].load(std::memory_order_relaxed) || liveCaptures.load(std::memory_order_relaxed) > 0;
}

template <LogChannel C>
bool ChannelLog<C>::AddFileSink(const std::string& path, std::size_t maxBytes, std::size_t keptFiles) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    try {
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, maxBytes, keptFiles);
        // The file's threshold stays at info even when the console shows debug lines.
        sink->set_level(spdlog::level::info);
        Channel(state, C).logger->sinks().push_back(std::move(sink));
        return true;
    } catch (const spdlog::spdlog_ex&) {
        return false;
    }
}

template <LogChannel C>
void ChannelLog<C>::SetConsoleEnabled(bool enabled) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    auto& channel = Channel(state, C);
    channel.console->set_level(enabled ? (debugConsole[Index(C)] ? spdlog::level::debug : spdlog::level::info)
                                       : spdlog::level::off);
}

template <LogChannel C>
void ChannelLog<C>::SetConsoleLevel(LogLevel minimum) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    debugConsole[Index(C)] = minimum == LogLevel::Debug;
    Channel(state, C).console->set_level(ToSpd(minimum));
}

template class ChannelLog<LogChannel::Module>;
template class ChannelLog<LogChannel::Server>;

LogCapture::LogCapture() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.captures.push_back(this);
    ++liveCaptures;
}

// Taking the state mutex waits out a Write that is still calling Record, so no logger keeps a
// pointer to a destroyed capture.
LogCapture::~LogCapture() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    std::erase(state.captures, this);
    --liveCaptures;
}

void LogCapture::Record(LogChannel channel, LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    // The text is copied because the view may point into Write's local buffer.
    entries_.push_back({level, std::string(text), channel});
    changed_.notify_all();
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    lines.reserve(entries_.size());
    for (const auto& entry : entries_) lines.push_back(entry.text);
    return lines;
}

// The caller must hold mutex_. Entries are counted, not occurrences: "a a" counts once for "a".
std::size_t LogCapture::CountLocked(std::string_view fragment) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.text.find(fragment) != std::string::npos;
    }));
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.level == level && e.text.find(fragment) != std::string::npos;
    });
}

std::size_t LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return CountLocked(fragment);
}

// The condition is tested before sleeping, so lines recorded earlier count: with count 2 and one
// match stored, one more is enough. On timeout the result is a last test of the condition.
bool LogCapture::WaitFor(std::string_view fragment, std::chrono::milliseconds wait, std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, wait, [&] { return CountLocked(fragment) >= count; });
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace base
