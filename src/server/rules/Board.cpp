/*
 * Reads a board description, checks it, and turns its routes into lookup tables for walking pieces
 * forward. Parse fills the tables in a fixed order, because the last one, the steps left to
 * finish, is worked out by running ForwardPath over the others. The walking methods share one
 * scheme: they carry the current and the previous station along and ask Next for the following
 * one, until the steps run out or the piece leaves from the start corner.
 */
#include "server/rules/Board.hpp"

#include "base/assets/AssetFile.hpp"
#include "base/assets/BoardFile.hpp"
#include "server/rules/YutTypes.hpp"

#include <algorithm>
#include <set>

namespace yut::server {

namespace {

// Always returns false, so a check can set its message and leave Parse in one statement.
bool Fail(std::string& error, std::string text) {
    error = std::move(text);
    return false;
}

}  // namespace

// Builds into a local board and assigns it to `out` only at the end, so a failed parse leaves the
// caller's board as it was.
bool Board::Parse(const std::string& text, Board& out, std::string& error) {
    base::BoardFile file;
    if (!base::BoardFile::Parse(text, file, error)) return false;
    Board b;
    // A file may omit the start, but may not choose another one: the walking methods compare
    // against the constant.
    const int start = file.start.value_or(START_POSITION);
    if (start != START_POSITION) return Fail(error, "board: start must be " + std::to_string(START_POSITION));
    std::set<int> ids;
    // Begins at the exit's number so that the tables have room for it even if every station number
    // is lower.
    int largest = EXIT_POSITION;
    for (const auto& s : file.stations) {
        const StationInfo info{s.id, s.x, s.y};
        if (info.id <= HOME || info.id == EXIT_POSITION)
            return Fail(error, "board: invalid station number " + std::to_string(info.id));
        // Bounds the pair table, which grows with the square of the highest number: 999 gives 1000
        // x 1000 entries.
        if (info.id > 999) return Fail(error, "board: station number " + std::to_string(info.id) + " is too large");
        if (!ids.insert(info.id).second)
            return Fail(error, "board: station " + std::to_string(info.id) + " listed twice");
        largest = std::max(largest, info.id);
        b.stations_.push_back(info);
    }
    // Station numbers index the tables directly, hence the extra one: a highest number of 30 gives
    // size 31 and 961 pairs. A 0 means that no next station is recorded.
    b.size_ = largest + 1;
    b.through_.assign(static_cast<size_t>(b.size_) * b.size_, 0);
    b.fallback_.assign(b.size_, 0);
    b.shortcutNext_.assign(b.size_, 0);
    if (!ids.contains(start)) return Fail(error, "board: no start station");
    b.exit_ = {file.exit.id, file.exit.x, file.exit.y};
    if (b.exit_.id != EXIT_POSITION) return Fail(error, "board: exit must be " + std::to_string(EXIT_POSITION));

    for (auto& r : file.routes) {
        Route route{std::move(r.name), std::move(r.stations)};
        if (route.stations.size() < 2) return Fail(error, "board: route " + route.name + " is too short");
        for (int s : route.stations)
            if (!ids.contains(s))
                return Fail(error, "board: route " + route.name + " names unknown station " + std::to_string(s));
        const auto& st = route.stations;
        // For a route 1, 2, 3, 4 this records the fallbacks 1 to 2, 2 to 3 and 3 to 4, and the
        // pairs (1, 2) to 3 and (2, 3) to 4. The first route through a station sets its fallback,
        // so the order of routes in the file matters.
        for (size_t i = 0; i + 1 < st.size(); ++i) {
            if (b.fallback_[st[i]] == 0) b.fallback_[st[i]] = st[i + 1];
            if (i + 2 < st.size()) {
                // Routes may share a stretch only if they go on to the same station after it,
                // since a pair has room for one answer.
                int& next = b.through_[b.Index(st[i], st[i + 1])];
                if (next != 0 && next != st[i + 2])
                    return Fail(error, "board: routes disagree after " + std::to_string(st[i]) + " -> " +
                                           std::to_string(st[i + 1]));
                next = st[i + 2];
            }
        }
        b.routes_.push_back(std::move(route));
    }
    if (b.routes_.empty() || b.routes_.front().stations.front() != start)
        return Fail(error, "board: the first route must start at the start station");
    b.entry_ = b.routes_.front().stations[1];

    for (const auto& s : file.shortcuts) {
        const Route* route = nullptr;
        for (const auto& r : b.routes_)
            if (r.name == s.route) route = &r;
        if (!route) return Fail(error, "board: shortcut names unknown route " + s.route);
        // This check also makes the table write below valid: it proves that the shortcut's station
        // is one already checked with the routes.
        if (route->stations.front() != s.station)
            return Fail(error, "board: route " + s.route + " does not start at " + std::to_string(s.station));
        b.shortcuts_[s.station] = s.route;
        b.shortcutNext_[s.station] = route->stations[1];
    }
    // The start is exempt because a walk standing there leaves the board without asking for a next
    // station.
    for (int id : ids)
        if (id != start && b.fallback_[id] == 0)
            return Fail(error, "board: station " + std::to_string(id) + " is on no route");
    // Steps left to finish, for every way into every station.
    b.remaining_.assign(b.through_.size(), 0);
    // Needs all the other tables filled. The count includes the step off the board, so the start
    // corner itself gives 1; the limit of 1000 ends a walk that would circle without reaching it.
    for (int previous = 0; previous < b.size_; ++previous)
        for (int id : b.StationIds())
            b.remaining_[b.Index(previous, id)] = static_cast<int>(b.ForwardPath(id, previous, 1000).size());
    b.remainingFromHome_ = static_cast<int>(b.ForwardPath(HOME, 0, 1000).size());
    out = std::move(b);
    return true;
}

bool Board::Load(const std::string& path, Board& out, std::string& error) { return base::LoadParsed(path, out, error); }

// Loaded on the first call and shared afterwards; initialisation of a local static is thread-safe.
const Board& Board::Standard() {
    static const Board board = base::LoadShippedAsset<Board>("board.json");
    return board;
}

bool Board::IsStation(int id) const {
    for (const auto& s : stations_)
        if (s.id == id) return true;
    return false;
}

std::vector<int> Board::StationIds() const {
    std::vector<int> ids;
    for (const auto& s : stations_) ids.push_back(s.id);
    return ids;
}

// Lists each station stepped to, without the one stood on. It can be shorter than `steps`: from
// the station just before the start corner, 5 steps give only the start and the exit. Zero or
// fewer steps give an empty path.
std::vector<int> Board::ForwardPath(int station, int previous, int steps) const {
    std::vector<int> path;
    // The clamp keeps a negative count from becoming a huge size, and the 1000-step walks from
    // reserving far too much.
    path.reserve(static_cast<std::size_t>(std::clamp(steps, 0, 8)));
    int current = station;
    int before = previous;
    for (int i = 0; i < steps; ++i) {
        // Standing on the start corner, or reaching it with steps to spare, leaves the board.
        if (current == START_POSITION) {
            path.push_back(EXIT_POSITION);
            break;
        }
        // The last argument is true only for the first step, which lets Next tell a station the
        // walk sets out from apart from one passed on the way.
        const int next = Next(current, before, i == 0);
        path.push_back(next);
        before = current;
        current = next;
    }
    return path;
}

int Board::ForwardStop(int station, int previous, int steps) const {
    return ForwardLanding(station, previous, steps).station;
}

// The same walk as ForwardPath without storing it, so the two must change together. It also
// returns the station before the landing, which the next walk needs as `previous`; after leaving
// the board that is the start corner. With zero steps both inputs come back unchanged.
Board::Landing Board::ForwardLanding(int station, int previous, int steps) const {
    int current = station;
    int before = previous;
    for (int i = 0; i < steps; ++i) {
        if (current == START_POSITION) return {EXIT_POSITION, current};
        const int next = Next(current, before, i == 0);
        before = current;
        current = next;
    }
    return {current, before};
}

// Answers from the tables Parse filled. Numbers they do not cover are walked instead, so the Known
// checks must stay ahead of the indexing.
int Board::StepsToFinish(int station, int previous) const {
    if (station == HOME) return remainingFromHome_;
    if (!Known(station) || !Known(previous)) return static_cast<int>(ForwardPath(station, previous, 1000).size());
    return remaining_[Index(previous, station)];
}

}  // namespace yut::server
