/*
 * Sends each line to one shared spdlog logger and then to the live LogCapture objects. Logger,
 * console sink and capture list sit in a single LogState behind one mutex, which the Log functions
 * and the capture's constructor and destructor take. The logger is created on first need, so no
 * setup call has to come first.
 */
#include "engine/log/Log.hpp"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace engine {
namespace {

// The mutex guards the other members. Captures are not owned: each adds itself when built and
// removes itself when destroyed.
struct LogState {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::sinks::sink> console;
    std::vector<LogCapture*> captures;
};

LogState& State() {
    static LogState state;
    return state;
}

// Call with state.mutex held, since the first call fills in both logger and console.
spdlog::logger& Logger(LogState& state) {
    if (!state.logger) {
        state.console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        state.logger = std::make_shared<spdlog::logger>("yut", state.console);
        state.logger->set_pattern("%H:%M:%S.%e %^%l%$ %v");
        state.logger->set_level(spdlog::level::info);
        // Info is the lowest level ToSpd gives, so each line written is flushed at once.
        state.logger->flush_on(spdlog::level::info);
    }
    return *state.logger;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    Logger(state).log(ToSpd(level), text);
    // Holding state.mutex keeps a capture from being destroyed mid-loop, as its destructor needs
    // the same lock. Record must therefore not log itself: the mutex is not recursive.
    for (auto* capture : state.captures) capture->Record(level, text);
}

bool Log::AddFileSink(const std::string& path, std::size_t maxBytes, std::size_t keptFiles) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    try {
        // Opening the file can throw; the sink list is then still unchanged.
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, maxBytes, keptFiles);
        Logger(state).sinks().push_back(std::move(sink));
        return true;
    } catch (const spdlog::spdlog_ex&) {
        return false;
    }
}

void Log::SetConsoleEnabled(bool enabled) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Called for its side effect: it makes sure state.console exists before the next line uses it.
    Logger(state);
    // This and SetConsoleLevel set the same sink level, so the later call wins: enabling after a
    // minimum of Error shows Info lines again.
    state.console->set_level(enabled ? spdlog::level::trace : spdlog::level::off);
}

void Log::SetConsoleLevel(LogLevel minimum) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    Logger(state);
    state.console->set_level(ToSpd(minimum));
}

LogCapture::LogCapture() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    std::erase(state.captures, this);
}

void LogCapture::Record(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    entries_.push_back({level, std::string(text)});
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, so the caller can walk it while other threads go on recording.
    return entries_;
}

// Takes no lock here because Count does; locking mutex_ twice on one thread is not allowed.
bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.level == level && e.text.find(fragment) != std::string::npos;
    });
}

std::size_t LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.text.find(fragment) != std::string::npos;
    }));
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace engine
