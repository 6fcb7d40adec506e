#pragma once
// What the server counts about itself, for the admin port's /metrics: counters, gauges and
// histograms held in atomics, so that every thread counts without a lock and a scrape reads them
// from its own thread. Labels are fixed names (an outcome, a reason, a phase), never a user's value.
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

enum class LoginOutcome {
    Accepted,  // Linked with a session token (a fresh start or a new match).
    Resumed,   // Linked with a resume token to a held seat.
    Refused,   // A bad, malformed or expired token, or a user id that is not valid.
    Banned,
    Draining,  // Linked, but told no game can start: the server drains.
    COUNT
};

enum class IgnoredAction {
    Malformed,        // Not a throw or a move request.
    NotOpen,          // No phase is open for actions, or the match is over.
    NotOnTurn,        // Another seat is on turn.
    WrongPhase,       // A throw in the move phase or the other way round.
    Refused,          // The rules refused it (a unit or place not among those listed).
    StaleConnection,  // From a connection that no longer holds the seat.
    COUNT
};

const char* LabelOf(LoginOutcome outcome);
const char* LabelOf(IgnoredAction reason);

template <class E, class T>
struct PerReason {
    std::array<T, static_cast<std::size_t>(E::COUNT)> values{};
    T& operator[](E e) { return values[static_cast<std::size_t>(e)]; }
    const T& operator[](E e) const { return values[static_cast<std::size_t>(e)]; }
};

struct ServerMetrics {
    using Counter = std::atomic<uint64_t>;
    using Gauge = std::atomic<int64_t>;

    ServerMetrics();

    Counter connectionsAccepted{0};
    Counter connectionsClosed{0};
    Counter connectionsRefused{0};  // Over the connection limit.
    PerReason<LoginOutcome, Counter> logins;
    Counter matchesStarted{0};
    Counter matchesFinished{0};
    Counter matchesAbandoned{0};  // Ended unfinished by the drain's deadline.
    Counter framesSent{0};
    Counter bytesSent{0};
    PerReason<IgnoredAction, Counter> actionsIgnored;
    Counter rateLimitCloses{0};

    Gauge roomsPlaying{0};  // The match runs.
    Gauge roomsEnded{0};    // The results are sent; a seat is still connected or held.
    Gauge seatsHeld{0};     // Seats of dropped players, held for their resume.
    std::atomic<bool> draining{false};

    Histogram actionLatency;  // A player's action taken to its broadcast handed to the sockets.
    Histogram loginTime;      // A link request read to its answer sent.
    Histogram matchLength;    // A match's start to its results.

    int64_t ConnectionsOpen() const;
    int64_t RoomsOpen() const { return roomsPlaying.load() + roomsEnded.load(); }

    // Every metric in the Prometheus text exposition format (version 0.0.4).
    std::string Render() const;
};

}  // namespace yut::server
