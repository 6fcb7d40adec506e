#pragma once
// What the server counts about itself, in one registry: counters, gauges and histograms held in
// atomics, so that every thread counts without a lock and any thread reads them. Tests read them
// through GameServer::Metrics(); the admin port's /metrics exports every one of them. Each fact is
// counted once, in one place, and after the log line that tells it in words (but for a resume,
// counted before the missed messages go out), so whoever sees the count finds the line. A family
// counted by reason has one enumeration here; its labels are fixed names (an outcome, a reason, a
// phase), never a user's value.
//
//   auto metrics = std::make_shared<ServerMetrics>();
//   config.metrics = metrics;                 // the server counts into it
//   metrics->logins[LoginOutcome::Accepted]++;
//   std::string text = metrics->Render();     // the Prometheus text format
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace yut::server {

// Observations in fixed buckets (upper bounds in seconds), with their count and sum.
class Histogram {
public:
    explicit Histogram(std::vector<double> bounds);

    void Observe(std::chrono::nanoseconds value);
    // The `le` bucket lines, `_sum` and `_count` of the Prometheus text format.
    void Render(std::string& out, const std::string& name) const;
    uint64_t Count() const { return count_.load(std::memory_order_relaxed); }

private:
    std::vector<double> bounds_;
    std::vector<std::atomic<uint64_t>> buckets_;  // One per bound, and one above the last.
    std::atomic<uint64_t> count_{0};
    std::atomic<uint64_t> sumNanos_{0};
};

// A counter the game threads add to on every write: each thread adds to a cell of its own cache
// line, so two threads never contend for one; a read adds the cells up.
class SpreadCounter {
public:
    void fetch_add(uint64_t n, std::memory_order order = std::memory_order_relaxed) {
        cells_[ThreadCell()].value.fetch_add(n, order);
    }
    uint64_t load() const {
        uint64_t total = 0;
        for (const auto& cell : cells_) total += cell.value.load(std::memory_order_relaxed);
        return total;
    }

private:
    static constexpr std::size_t CELLS = 16;
    struct alignas(64) Cell {
        std::atomic<uint64_t> value{0};
    };
    static std::size_t ThreadCell();
    std::array<Cell, CELLS> cells_{};
};

enum class LoginOutcome {
    Accepted,  // Linked with a session token (a fresh start or a new match).
    Resumed,   // Linked with a resume token to a held seat.
    Refused,   // A bad, malformed or expired token, or a user id that is not valid.
    Banned,
    Draining,  // Told no game can start as the server drains: at the link, or waiting when it began.
    COUNT
};

enum class IgnoredAction {
    Malformed,        // Not a throw or a move request.
    NotOpen,          // No phase is open for actions, or the match is over.
    NotOnTurn,        // Another seat is on turn.
    WrongPhase,       // A throw in the move phase or the other way round.
    Refused,          // The rules refused it (a unit or place not among those listed).
    NoRoom,           // The user sits in no room.
    StaleConnection,  // From a connection that no longer holds the user's seat or link.
    COUNT
};

enum class CloseReason {
    ByClient,  // The client closed its end.
    Unlinked,  // Not linked within the link time-out.
    Silent,    // Nothing heard within the silence time-out.
    Flooding,  // More requests than the rate limit.
    BadFrame,  // A frame the parser refused (too long, malformed).
    ByServer,  // Refused or replaced links, bans, seats no longer held, drains, abandoned matches.
    IoError,   // A read or a write failed.
    Shutdown,  // Still open when the server stopped.
    COUNT
};

const char* LabelOf(LoginOutcome outcome);
const char* LabelOf(IgnoredAction reason);
const char* LabelOf(CloseReason reason);

template <class E, class T>
struct PerReason {
    std::array<T, static_cast<std::size_t>(E::COUNT)> values{};
    T& operator[](E e) { return values[static_cast<std::size_t>(e)]; }
    const T& operator[](E e) const { return values[static_cast<std::size_t>(e)]; }
    uint64_t Total() const {
        uint64_t total = 0;
        for (const auto& value : values) total += value.load();
        return total;
    }
};

struct ServerMetrics {
    using Counter = std::atomic<uint64_t>;
    using Gauge = std::atomic<int64_t>;

    ServerMetrics();

    // Admission.
    Counter connectionsAccepted{0};
    Counter connectionsRefused{0};  // Over the connection limit: told no game can start, closed.
    Counter acceptFailures{0};
    PerReason<CloseReason, Counter> connectionsClosed;  // Accepted connections, once each.

    // Links and requests.
    PerReason<LoginOutcome, Counter> logins;
    Counter requestsBeforeLink{0};  // Requests other than the link and heartbeats, before the link.
    PerReason<IgnoredAction, Counter> actionsIgnored;
    Counter chatsIgnored{0};  // Outside a room, or a text that cannot be shown.
    SpreadCounter framesSent;
    SpreadCounter bytesSent;
    SpreadCounter writes;  // System calls that wrote to clients: a burst of frames leaves in one.

    // Matches, rooms and seats.
    Counter matchesStarted{0};
    Counter matchesFinished{0};
    Counter matchesAbandoned{0};      // Ended unfinished by the drain's deadline, or by a stop.
    Counter roomsClosed{0};           // No player connected or held any more after the match.
    Counter seatsLeft{0};             // The player left; a bot plays the seat.
    Counter seatsDropped{0};          // The connection was lost; the seat is held for the resume window.
    Counter seatsResumed{0};          // A dropped player came back to the held seat.
    Counter seatsReleased{0};         // The resume window ran out.
    Counter standInActions{0};        // Actions a bot took for a dropped player.
    Counter phaseTimeouts{0};         // Phases that ran out: the server acted for the seat.
    Counter refusedServerActions{0};  // Actions of a bot, a time-out or the start that the rules refused.

    Gauge roomsPlaying{0};  // The match runs.
    Gauge roomsEnded{0};    // The results are sent; a seat is still connected or held.
    Gauge seatsHeld{0};     // Seats of dropped players, held for their resume.
    std::atomic<bool> draining{false};

    Histogram actionLatency;  // A player's action taken to its broadcast handed to the sockets.
    Histogram loginTime;      // A link request read to its answer sent.
    Histogram matchLength;    // A match's start to its results.

    // Accepted connections not yet counted closed.
    int64_t ConnectionsOpen() const;
    int64_t RoomsOpen() const { return roomsPlaying.load() + roomsEnded.load(); }

    // Every metric in the Prometheus text exposition format (version 0.0.4).
    std::string Render() const;
};

}  // namespace yut::server
