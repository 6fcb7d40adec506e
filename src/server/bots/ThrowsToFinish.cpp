/*
 * Treats a lone piece's way home as a set of states, each a previous and a present station, and
 * solves for the expected throws left from each. The constructor turns the board's paths into a
 * table of moves, then sweeps over it until the values settle, once for plain pieces and once for
 * frogs. The queries afterwards only look up what it stored.
 */
#include "server/bots/ThrowsToFinish.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <mutex>

namespace yut::server {

namespace {

constexpr YutResult RESULTS[] = {YutResult::NAK,  YutResult::BACK_DO, YutResult::DO, YutResult::GAE,
                                 YutResult::GEOL, YutResult::YUT,     YutResult::MO};

}  // namespace

ThrowsToFinish::ThrowsToFinish(const Board& board, const ResultOdds& odds) : board_(&board), odds_(odds) {
    int largest = EXIT_POSITION;
    for (int id : board.StationIds()) largest = std::max(largest, id);
    // Ids index directly, gaps included: with a largest id of 30, size_ is 31 and the pair (2, 5)
    // lies at 2 * 31 + 5 = 67.
    size_ = largest + 1;
    // Where each result takes a piece standing on (previous, station); -1 when it finishes.
    const int states = size_ * size_;
    auto build = [&](bool frog, std::vector<std::array<int16_t, 7>>& stops) {
        stops.assign(static_cast<std::size_t>(states), {-1, -1, -1, -1, -1, -1, -1});
        std::vector<std::array<int, 7>> next(static_cast<std::size_t>(states));
        for (int previous = 0; previous < size_; ++previous) {
            for (int station = 0; station < size_; ++station) {
                auto& to = next[static_cast<std::size_t>(Index(previous, station))];
                for (int i = 0; i < 7; ++i) {
                    const YutResult r = RESULTS[i];
                    int target = Index(previous, station);  // a result with no use leaves it where it is
                    const bool placed = station == HOME || board.IsStation(station);
                    auto& stop = stops[static_cast<std::size_t>(Index(previous, station))][ResultSlot(r)];
                    if (placed && r == YutResult::BACK_DO && station != HOME && previous != 0) {
                        // The step before that one is no longer known, so a second BACK_DO in a
                        // row has no use.
                        target = Index(0, previous);
                        stop = static_cast<int16_t>(previous);
                    } else if (placed && StepsOf(r) > 0) {
                        const auto path = board.ForwardPath(station, previous, frog ? 1 : StepsOf(r));
                        if (!path.empty()) stop = static_cast<int16_t>(path.back());
                        // A finish is EXIT_POSITION in stops but -1 in next, where it adds no
                        // further throws.
                        if (!path.empty() && path.back() == EXIT_POSITION) {
                            target = -1;
                        } else if (!path.empty()) {
                            // A path 6, 7 leads to the state (6, 7); a path of 6 alone, from 5,
                            // leads to (5, 6).
                            const int before = path.size() >= 2 ? path[path.size() - 2] : station;
                            target = Index(before, path.back());
                        }
                    }
                    to[static_cast<std::size_t>(i)] = target;
                }
            }
        }
        std::vector<double> throws(static_cast<std::size_t>(states), 0.0);
        for (int sweep = 0; sweep < 400; ++sweep) {
            double change = 0;
            for (int s = 0; s < states; ++s) {
                const int station = s % size_;
                if (station != HOME && !board.IsStation(station)) continue;
                // This throw counts one, and each outcome adds its odds times the throws left from
                // there. Values update in place from 0: a piece that finishes half the time and
                // otherwise stays goes 1, 1.5, 1.75, towards 2.
                double t = 1;
                for (int i = 0; i < 7; ++i) {
                    const int to = next[static_cast<std::size_t>(s)][static_cast<std::size_t>(i)];
                    if (to >= 0) t += odds_[ResultSlot(RESULTS[i])] * throws[static_cast<std::size_t>(to)];
                }
                change = std::max(change, std::abs(t - throws[static_cast<std::size_t>(s)]));
                throws[static_cast<std::size_t>(s)] = t;
            }
            if (change < 1e-9) break;
        }
        return throws;
    };
    plain_ = build(false, plainStops_);
    frog_ = build(true, frogStops_);
}

int ThrowsToFinish::StopAfter(int station, int previous, YutResult result, bool frog) const {
    if (station < 0 || station >= size_) return -1;
    if (previous < 0 || previous >= size_) previous = 0;
    return (frog ? frogStops_ : plainStops_)[static_cast<std::size_t>(Index(previous, station))][ResultSlot(result)];
}

const ThrowsToFinish& ThrowsToFinish::For(const Board& board, const ResultOdds& odds) {
    static std::mutex mutex;
    static std::vector<std::unique_ptr<ThrowsToFinish>> tables;
    // Held while building too, so callers arriving together don't build the same table twice.
    std::lock_guard lock(mutex);
    // Matched by the board's address, not its layout, so the board must stay in place and
    // unchanged.
    for (const auto& t : tables)
        if (t->board_ == &board && t->odds_ == odds) return *t;
    // Held by pointer, so references handed out earlier stay valid when the vector grows.
    tables.push_back(std::make_unique<ThrowsToFinish>(board, odds));
    return *tables.back();
}

double ThrowsToFinish::From(int station, int previous, bool frog) const {
    if (station < 0 || station >= size_) return 0;
    if (previous < 0 || previous >= size_) previous = 0;
    return (frog ? frog_ : plain_)[static_cast<std::size_t>(Index(previous, station))];
}

}  // namespace yut::server
