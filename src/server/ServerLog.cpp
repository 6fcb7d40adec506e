/*
 * Sends each log line to a stderr logger and to every live ServerLogCapture, with one mutex
 * guarding both the logger and the capture list. Captures enter the list on construction and leave
 * it on destruction. Each stores its lines under its own mutex and wakes threads blocked in
 * WaitFor.
 */
#include "server/ServerLog.hpp"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <memory>

namespace yut::server {
namespace {

// Atomic because DebugWanted reads these two without taking the state mutex.
std::atomic<bool> debugConsole{false};
std::atomic<int> liveCaptures{0};

struct LogState {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> logger;
    std::vector<ServerLogCapture*> captures;
};

// A function-local static is built on first use, so logging works even during the static
// initialization of other files.
LogState& State() {
    static LogState state;
    return state;
}

// The caller must hold state.mutex, since the lazy creation has no other guard.
spdlog::logger& Logger(LogState& state) {
    if (!state.logger) {
        state.logger = std::make_shared<spdlog::logger>(
            "yut-server", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        state.logger->set_pattern("%H:%M:%S.%e [server] %^%l%$ %v");
        state.logger->set_level(spdlog::level::info);
        state.logger->flush_on(spdlog::level::info);
    }
    return *state.logger;
}

spdlog::level::level_enum ToSpd(ServerLogLevel level) {
    switch (level) {
        case ServerLogLevel::Debug: return spdlog::level::debug;
        case ServerLogLevel::Info: return spdlog::level::info;
        case ServerLogLevel::Warning: return spdlog::level::warn;
        case ServerLogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void ServerLog::Write(ServerLogLevel level, std::string_view text) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    Logger(state).log(ToSpd(level), text);
    // Captures get the line whatever the console level, even with the console off. Holding
    // state.mutex keeps a capture alive through the loop, because its destructor needs the same
    // mutex. The lock order is state.mutex, then the capture's mutex_.
    for (auto* capture : state.captures) capture->Record(level, text);
}

void ServerLog::SetConsoleEnabled(bool enabled) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Switching off leaves debugConsole alone, so a console at debug returns to debug when
    // switched on again.
    Logger(state).set_level(enabled ? (debugConsole ? spdlog::level::debug : spdlog::level::info) : spdlog::level::off);
}

void ServerLog::SetConsoleLevel(ServerLogLevel level) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    debugConsole = level == ServerLogLevel::Debug;
    Logger(state).set_level(ToSpd(level));
}

// A live capture counts too, as it records debug lines that the console would drop.
bool ServerLog::DebugWanted() { return debugConsole.load(std::memory_order_relaxed) || liveCaptures.load(std::memory_order_relaxed) > 0; }

ServerLogCapture::ServerLogCapture() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.captures.push_back(this);
    ++liveCaptures;
}

ServerLogCapture::~ServerLogCapture() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    std::erase(state.captures, this);
    --liveCaptures;
}

void ServerLogCapture::Record(ServerLogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(level, std::string(text));
    changed_.notify_all();
}

// Needs mutex_ held by the caller and does not lock it, as std::mutex is not recursive. It counts
// lines, not occurrences: a line with the fragment twice adds 1.
std::size_t ServerLogCapture::CountLocked(std::string_view fragment) const {
    return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const auto& line) {
        return line.second.find(fragment) != std::string::npos;
    }));
}

std::size_t ServerLogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return CountLocked(fragment);
}

bool ServerLogCapture::WaitFor(std::string_view fragment, std::chrono::milliseconds wait, std::size_t count) {
    std::unique_lock lock(mutex_);
    // The condition is tested before sleeping, so lines recorded earlier count. The wait releases
    // mutex_ to let Record append, and a timeout gives false unless the count has been reached by
    // then.
    return changed_.wait_for(lock, wait, [&] { return CountLocked(fragment) >= count; });
}

bool ServerLogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return CountLocked(fragment) > 0;
}

bool ServerLogCapture::Contains(ServerLogLevel level, std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const auto& line) {
        return line.first == level && line.second.find(fragment) != std::string::npos;
    });
}

std::vector<std::string> ServerLogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& line : lines_) out.push_back(line.second);
    return out;
}

}  // namespace yut::server
