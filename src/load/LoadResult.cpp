#include "load/LoadResult.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <sstream>
#include <vector>

namespace yut::load {

namespace {

// Keeps empty fields, so "a||b" gives three parts and an empty text gives one; Parse relies on
// this when no room was started. The parts are views into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

template <class T>
bool ReadAll(std::string_view text, std::vector<T>& out) {
    std::istringstream in{std::string(text)};
    T value{};
    while (in >> value) out.push_back(value);
    // The loop stops either at the end of the text or at something that is not a number, and only
    // the former sets eof here. An empty field or a trailing space, as ToText leaves after room
    // ids, therefore reads as success.
    return in.eof();
}

std::string Ms(uint64_t micros) { return fmt::format("{:.2f} ms", static_cast<double>(micros) / 1000.0); }

std::string Latency(const LatencyHistogram& h) {
    if (h.Count() == 0) return "none measured";
    return fmt::format("p50 {}, p99 {}, max {} ({} measured)", Ms(h.Percentile(0.50)), Ms(h.Percentile(0.99)),
                       Ms(h.Max()), h.Count());
}

}  // namespace

void LoadResult::Merge(const LoadResult& other) {
    counts.linked += other.counts.linked;
    counts.inMatch += other.counts.inMatch;
    counts.seatsDone += other.counts.seatsDone;
    counts.errors += other.counts.errors;
    counts.closed += other.counts.closed;
    counts.admitted += other.counts.admitted;
    roomsStarted.insert(other.roomsStarted.begin(), other.roomsStarted.end());
    roomsDone.insert(other.roomsDone.begin(), other.roomsDone.end());
    botSeats += other.botSeats;
    unfinished += other.unfinished;
    refused += other.refused;
    routerWaits += other.routerWaits;
    login.Merge(other.login);
    action.Merge(other.action);
    actionHandled.Merge(other.actionHandled);
    loopDelay.Merge(other.loopDelay);
    admitLogin.Merge(other.admitLogin);
    const bool hadStart = firstStart > 0;
    if (other.firstStart > 0) firstStart = hadStart ? std::min(firstStart, other.firstStart) : other.firstStart;
    lastEnd = std::max(lastEnd, other.lastEnd);
    admitSeconds = std::max(admitSeconds, other.admitSeconds);
    seconds = std::max(seconds, other.seconds);
}

std::string LoadResult::ToText() const {
    std::string rooms;
    for (auto id : roomsStarted) rooms += std::to_string(id) + " ";
    std::string done;
    for (auto id : roomsDone) done += std::to_string(id) + " ";
    return fmt::format("{} {} {} {} {} {} {} {} {} {}|{}|{}|{}|{}|{}|{}|{}|{} {} {} {}", counts.linked, counts.inMatch,
                       counts.seatsDone, counts.errors, counts.closed, counts.admitted, botSeats, unfinished, refused,
                       routerWaits, rooms, done, login.ToText(), action.ToText(), admitLogin.ToText(),
                       actionHandled.ToText(), loopDelay.ToText(), firstStart, lastEnd, admitSeconds, seconds);
}

std::optional<LoadResult> LoadResult::Parse(std::string_view text) {
    const auto parts = Split(text, '|');
    if (parts.size() != 9) return std::nullopt;
    LoadResult r;
    std::vector<int64_t> numbers;
    if (!ReadAll(parts[0], numbers) || numbers.size() != 10) return std::nullopt;
    r.counts = {numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]};
    r.botSeats = numbers[6];
    r.unfinished = numbers[7];
    r.refused = numbers[8];
    r.routerWaits = numbers[9];
    std::vector<int64_t> ids;
    if (!ReadAll(parts[1], ids)) return std::nullopt;
    r.roomsStarted.insert(ids.begin(), ids.end());
    ids.clear();
    if (!ReadAll(parts[2], ids)) return std::nullopt;
    r.roomsDone.insert(ids.begin(), ids.end());
    auto login = LatencyHistogram::Parse(parts[3]);
    auto action = LatencyHistogram::Parse(parts[4]);
    auto admit = LatencyHistogram::Parse(parts[5]);
    auto handled = LatencyHistogram::Parse(parts[6]);
    auto loopDelay = LatencyHistogram::Parse(parts[7]);
    if (!login || !action || !admit || !handled || !loopDelay) return std::nullopt;
    r.login = std::move(*login);
    r.action = std::move(*action);
    r.admitLogin = std::move(*admit);
    r.actionHandled = std::move(*handled);
    r.loopDelay = std::move(*loopDelay);
    std::vector<double> times;
    if (!ReadAll(parts[8], times) || times.size() != 4) return std::nullopt;
    r.firstStart = times[0];
    r.lastEnd = times[1];
    r.admitSeconds = times[2];
    r.seconds = times[3];
    return r;
}

std::string FormatResult(const LoadResult& r, int admitRequested) {
    std::string out;
    const double span = r.lastEnd - r.firstStart;
    const auto done = static_cast<double>(r.roomsDone.size());
    out +=
        fmt::format("matches: {} done of {} started in {:.1f} s", r.roomsDone.size(), r.roomsStarted.size(), r.seconds);
    if (span > 0 && done > 0)
        out += fmt::format(" ({:.1f} matches/s from the first start to the last end)", done / span);
    out += fmt::format("; {} seat{} played by bots\n", r.botSeats, r.botSeats == 1 ? "" : "s");
    out += fmt::format("errors: {}; closed links: {}; clients unfinished at the end: {}\n", r.counts.errors,
                       r.counts.closed, r.unfinished);
    if (r.refused > 0 || r.routerWaits > 0) {
        out += fmt::format(
            "routed: {} login{} told no game can start and sent elsewhere; {} router answer{} without a "
            "ready server\n",
            r.refused, r.refused == 1 ? "" : "s", r.routerWaits, r.routerWaits == 1 ? "" : "s");
    }
    out += "login latency: " + Latency(r.login) + "\n";
    out += "action-to-broadcast latency: " + Latency(r.action) + "\n";
    if (r.loopDelay.Count() > 0) {
        out += "  as this tool's event loop handled it: " + Latency(r.actionHandled) +
               "; of that, waiting for the loop: " + Latency(r.loopDelay) + "\n";
    }
    if (admitRequested > 0) {
        out += fmt::format("admission under load: {} of {} connections linked in {:.2f} s", r.counts.admitted,
                           admitRequested, r.admitSeconds);
        if (r.admitSeconds > 0)
            out += fmt::format(" ({:.0f} connections/s)", static_cast<double>(r.counts.admitted) / r.admitSeconds);
        out += "; login " + Latency(r.admitLogin) + "\n";
    }
    return out;
}

}  // namespace yut::load
