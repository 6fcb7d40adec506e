/*
 * Turns the server's live counters, gauges and histograms into Prometheus text, and holds the
 * parts of counting too long for the header. Threads record through atomics without a lock, so a
 * render runs beside them and its figures need not all belong to one instant. Where two figures
 * must agree, as with a histogram's buckets and count or accepted and closed connections, the
 * order of the reads or a correction keeps them consistent. ServerMetrics::Render walks the
 * families in a fixed order, and the small helpers write each family's heading before its samples.
 */
#include "server/ServerMetrics.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace yut::server {
namespace {

// Durations are summed as whole nanoseconds, since integer adds lose nothing, and become seconds
// only for comparing with bounds and for output.
constexpr double NANOS_PER_SECOND = 1e9;

// Call it once per family, before its samples: the text format allows one HELP and one TYPE line
// per metric name.
void Header(std::string& out, const std::string& name, const char* type, const char* help) {
    out += fmt::format("# HELP {} {}\n# TYPE {} {}\n", name, help, name, type);
}

// The value travels as a double, which holds whole numbers exactly up to 2^53.
void Single(std::string& out, const std::string& name, const char* type, const char* help, double value) {
    Header(out, name, type, help);
    out += fmt::format("{} {}\n", name, value);
}

// Walks the enumeration by index, so its values must run from 0 without gaps up to COUNT. Reasons
// still at zero are written too, which lets a series exist before its first event.
template <class E>
void PerLabel(std::string& out, const std::string& name, const char* help, const char* label,
              const PerReason<E, ServerMetrics::Counter>& counters) {
    Header(out, name, "counter", help);
    for (std::size_t i = 0; i < counters.values.size(); ++i) {
        // Doubled braces print as single ones: three accepted logins give
        // yut_logins_total{outcome="accepted"} 3.
        out += fmt::format("{}{{{}=\"{}\"}} {}\n", name, label, LabelOf(static_cast<E>(i)), counters.values[i].load());
    }
}

}  // namespace

// bounds_ is declared before buckets_ and so is filled first; swapping the two members would size
// the buckets from a vector not yet built. Sorting is needed by the binary search in Observe and
// by the running total in Render.
Histogram::Histogram(std::vector<double> bounds) : bounds_(std::move(bounds)), buckets_(bounds_.size() + 1) {
    std::sort(bounds_.begin(), bounds_.end());
}

void Histogram::Observe(std::chrono::nanoseconds value) {
    const double seconds = static_cast<double>(value.count()) / NANOS_PER_SECOND;
    // Finds the first bound not below the value, so a value equal to a bound belongs to that
    // bound, as `le` demands. With the action latency bounds, 2.5 ms goes to index 4 (0.0025) and
    // 3 ms to index 5 (0.005); 2 s passes all 13 bounds and lands in the extra bucket, index 13.
    const auto at = std::lower_bound(bounds_.begin(), bounds_.end(), seconds) - bounds_.begin();
    buckets_[static_cast<std::size_t>(at)].fetch_add(1, std::memory_order_relaxed);
    // A negative duration adds nothing to the sum, as the unsigned cast would turn it into a huge
    // number; it still counts as one observation in the lowest bucket.
    sumNanos_.fetch_add(static_cast<uint64_t>(std::max<int64_t>(0, value.count())), std::memory_order_relaxed);
    count_.fetch_add(1, std::memory_order_relaxed);
}

void Histogram::Render(std::string& out, const std::string& name) const {
    // Read the buckets first: a count read after them is never below their sum.
    uint64_t cumulative = 0;
    for (std::size_t i = 0; i < bounds_.size(); ++i) {
        // Buckets are stored apart but exported as running totals: stored 2, 1, 0 come out as 2,
        // 3, 3.
        cumulative += buckets_[i].load(std::memory_order_relaxed);
        out += fmt::format("{}_bucket{{le=\"{}\"}} {}\n", name, bounds_[i], cumulative);
    }
    cumulative += buckets_.back().load(std::memory_order_relaxed);
    // An observation raises its bucket before the count, so a render in between can find the
    // buckets ahead. Taking the larger keeps +Inf from falling below the last bound's total, and
    // the same number serves as `_count`, which must equal +Inf.
    const uint64_t count = std::max(cumulative, count_.load(std::memory_order_relaxed));
    out += fmt::format("{}_bucket{{le=\"+Inf\"}} {}\n", name, count);
    out += fmt::format("{}_sum {}\n", name, static_cast<double>(sumNanos_.load()) / NANOS_PER_SECOND);
    out += fmt::format("{}_count {}\n", name, count);
}

// The strings are part of the exported series' identity, so changing one starts a new series. With
// no default case, a compiler can warn when a new enumerator lacks a label.
const char* LabelOf(LoginOutcome outcome) {
    switch (outcome) {
        case LoginOutcome::Accepted: return "accepted";
        case LoginOutcome::Resumed: return "resumed";
        case LoginOutcome::Refused: return "refused";
        case LoginOutcome::Banned: return "banned";
        case LoginOutcome::Draining: return "draining";
        case LoginOutcome::COUNT: break;
    }
    return "unknown";
}

const char* LabelOf(IgnoredAction reason) {
    switch (reason) {
        case IgnoredAction::Malformed: return "malformed";
        case IgnoredAction::NotOpen: return "not_open";
        case IgnoredAction::NotOnTurn: return "not_on_turn";
        case IgnoredAction::WrongPhase: return "wrong_phase";
        case IgnoredAction::Refused: return "refused_by_rules";
        case IgnoredAction::NoRoom: return "no_room";
        case IgnoredAction::StaleConnection: return "stale_connection";
        case IgnoredAction::COUNT: break;
    }
    return "unknown";
}

const char* LabelOf(CloseReason reason) {
    switch (reason) {
        case CloseReason::ByClient: return "by_client";
        case CloseReason::Unlinked: return "unlinked";
        case CloseReason::Silent: return "silent";
        case CloseReason::Flooding: return "flooding";
        case CloseReason::BadFrame: return "bad_frame";
        case CloseReason::ByServer: return "by_server";
        case CloseReason::IoError: return "io_error";
        case CloseReason::Shutdown: return "shutdown";
        case CloseReason::COUNT: break;
    }
    return "unknown";
}

// A thread takes the next number on its first call and keeps that cell for life, in every
// SpreadCounter alike. The 17th thread wraps round to cell 0; sharing a cell costs contention but
// loses no count, because the adds are atomic.
std::size_t SpreadCounter::ThreadCell() {
    static std::atomic<std::size_t> next{0};
    thread_local const std::size_t cell = next.fetch_add(1, std::memory_order_relaxed) % CELLS;
    return cell;
}

// Bounds are in seconds: 0.1 ms to 1 s for the two latencies, 10 s to 30 minutes for a match.
ServerMetrics::ServerMetrics()
    : actionLatency({0.0001, 0.00025, 0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1}),
      loginTime({0.0001, 0.00025, 0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1}),
      matchLength({10, 30, 60, 120, 180, 300, 450, 600, 900, 1200, 1800}) {}

int64_t ServerMetrics::ConnectionsOpen() const {
    // The closes first: a connection is counted accepted before it is counted closed, so the
    // difference never falls below zero.
    const auto closed = static_cast<int64_t>(connectionsClosed.Total());
    // Read the other way round, 10 accepted followed by one more connection coming and going could
    // meet 11 closed and give -1. Both reads keep the default memory order, as relaxed ones could
    // be reordered.
    return static_cast<int64_t>(connectionsAccepted.load()) - closed;
}

std::string ServerMetrics::Render() const {
    std::string out;
    out.reserve(10000);
    // Generic over the counter type, since plain atomics and SpreadCounter share only load().
    const auto count = [&out](const char* name, const char* help, const auto& counter) {
        Single(out, name, "counter", help, static_cast<double>(counter.load()));
    };
    count("yut_connections_accepted_total", "Connections accepted on the game port.", connectionsAccepted);
    count("yut_connections_refused_total", "Connections refused over the connection limit (told 20097 and closed).",
          connectionsRefused);
    count("yut_accept_failures_total", "Accepts on the game port that failed (out of descriptors, for one).",
          acceptFailures);
    PerLabel(out, "yut_connections_closed_total", "Accepted connections that have closed, by reason.", "reason",
             connectionsClosed);
    PerLabel(out, "yut_logins_total", "Link requests by outcome.", "outcome", logins);
    count("yut_requests_before_link_total", "Requests ignored because they came before the link.", requestsBeforeLink);
    PerLabel(out, "yut_actions_ignored_total", "Player actions ignored, by reason.", "reason", actionsIgnored);
    count("yut_chats_ignored_total", "Chat lines ignored: outside a room, or a text that cannot be shown.",
          chatsIgnored);
    count("yut_frames_sent_total", "Response frames written to clients.", framesSent);
    count("yut_bytes_sent_total", "Bytes written to clients.", bytesSent);
    count("yut_writes_total", "Writes to client sockets (each carries one or more frames).", writes);
    count("yut_matches_started_total", "Matches started.", matchesStarted);
    count("yut_matches_finished_total", "Matches played to their results.", matchesFinished);
    count("yut_matches_abandoned_total", "Matches ended unfinished at the drain's deadline or a stop.",
          matchesAbandoned);
    count("yut_rooms_closed_total", "Rooms closed after their match, with no player connected or held.", roomsClosed);
    count("yut_seats_left_total", "Seats whose player left the room; a bot plays them.", seatsLeft);
    count("yut_seats_dropped_total", "Seats whose player's connection was lost; held for the resume.", seatsDropped);
    count("yut_seats_resumed_total", "Held seats their player came back to.", seatsResumed);
    count("yut_seats_released_total", "Held seats whose resume window ran out.", seatsReleased);
    count("yut_stand_in_actions_total", "Actions a bot took for a dropped player.", standInActions);
    count("yut_phase_timeouts_total", "Phases that ran out, the server acting for the seat.", phaseTimeouts);
    count("yut_server_actions_refused_total", "Actions of a bot, a time-out or the start that the rules refused.",
          refusedServerActions);

    // Two samples share this family, so the heading is written once and the lines by hand.
    Header(out, "yut_rooms", "gauge", "Open rooms by phase.");
    out += fmt::format("yut_rooms{{phase=\"playing\"}} {}\n", roomsPlaying.load());
    out += fmt::format("yut_rooms{{phase=\"ended\"}} {}\n", roomsEnded.load());
    Single(out, "yut_connections", "gauge", "Connections open now.", static_cast<double>(ConnectionsOpen()));
    Single(out, "yut_seats_held", "gauge", "Seats of dropped players held for their resume.",
           static_cast<double>(seatsHeld.load()));
    Single(out, "yut_draining", "gauge", "1 while the server drains (admits no new room).", draining.load() ? 1 : 0);

    // Histogram::Render writes only samples, so the heading comes from here, and both calls must
    // be given the same name.
    Header(out, "yut_action_latency_seconds", "histogram",
           "A player's action taken by its room to its broadcast handed to the sockets.");
    actionLatency.Render(out, "yut_action_latency_seconds");
    Header(out, "yut_login_seconds", "histogram", "A link request read to its answer sent.");
    loginTime.Render(out, "yut_login_seconds");
    Header(out, "yut_match_length_seconds", "histogram", "A match's start to its results.");
    matchLength.Render(out, "yut_match_length_seconds");
    return out;
}

}  // namespace yut::server
