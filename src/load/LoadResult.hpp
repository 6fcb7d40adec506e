#pragma once
// What a load run measured, mergeable across threads and processes, and its report.
#include "load/LatencyHistogram.hpp"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace yut::load {

struct LoadProgress {
    int64_t linked = 0;     // Logins answered.
    int64_t inMatch = 0;    // Clients in a match now.
    int64_t seatsDone = 0;  // A client saw the results of its match.
    int64_t errors = 0;
    int64_t closed = 0;
    int64_t admitted = 0;
};

struct LoadResult {
    LoadProgress counts;
    std::set<int64_t> roomsStarted;  // Room ids entered by the clients.
    std::set<int64_t> roomsDone;     // Of those, the rooms whose results a client saw.
    int64_t botSeats = 0;            // Seats of the clients' rooms that the server gave to bots.
    int64_t unfinished = 0;          // Clients still playing when the run stopped.
    int64_t refused = 0;             // Routed logins told no game can start, then sent elsewhere.
    int64_t routerWaits = 0;         // Router answers without a server to play on.
    LatencyHistogram login;          // Connect to login record (µs).
    LatencyHistogram action;         // Action sent to its broadcast reaching the client's socket (µs).
    LatencyHistogram actionHandled;  // Action sent to its broadcast handled by the tool's event loop,
    LatencyHistogram loopDelay;      // and the part of that spent waiting in the socket for the loop.
    LatencyHistogram admitLogin;     // Of the admission burst.
    double firstStart = 0;           // Seconds from the run's start to the first room entered,
    double lastEnd = 0;              // and to the last results seen.
    double admitSeconds = 0;         // From the admission burst's start to its last login.
    double seconds = 0;              // The whole run.

    void Merge(const LoadResult& other);
    std::string ToText() const;  // One line.
    static std::optional<LoadResult> Parse(std::string_view text);
};

// The report the tool prints: matches, errors, the latency percentiles and the admission rate.
std::string FormatResult(const LoadResult& result, int admitRequested);

}  // namespace yut::load
