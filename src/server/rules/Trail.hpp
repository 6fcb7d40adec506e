#pragma once
// Where a piece stands and the way it came: the stations stepped since it entered the board,
// starting with START_POSITION. Back-do walks this trail backwards; forward moves extend it.
//
//   Trail t;                                    // at home
//   auto plan = t.Plan(board, YutResult::GEOL, false);   // path {1, 2, 3}
//   t = plan->after;
#include "server/rules/YutTypes.hpp"

#include <optional>
#include <vector>

namespace yut::server {

class Board;
struct PlannedMove;

class Trail {
public:
    Trail() = default;
    explicit Trail(std::vector<int> stations) : stations_(std::move(stations)) {}

    bool AtHome() const { return stations_.empty(); }
    int Station() const { return stations_.empty() ? HOME : stations_.back(); }
    int Previous() const { return stations_.size() < 2 ? 0 : stations_[stations_.size() - 2]; }
    const std::vector<int>& Stations() const { return stations_; }
    bool operator==(const Trail&) const = default;

    // The move a result makes from here, or nothing when it has no legal use: nak; back-do at
    // home or on the start corner with nowhere it came from. A frog takes at most one step.
    std::optional<PlannedMove> Plan(const Board& board, YutResult result, bool frog) const;

    // The stop of Plan() (EXIT_POSITION when finishing), without building the move.
    std::optional<int> Stop(const Board& board, YutResult result, bool frog) const;

    // Where Plan() leaves the piece, without building the move: whether it finishes, or the
    // station and the previous station of the trail afterwards.
    struct Landing {
        bool finishes = false;
        int station = HOME;
        int previous = 0;
    };
    std::optional<Landing> Land(const Board& board, YutResult result, bool frog) const;

    // Makes Plan()'s move in place (the trail becomes its `after`, keeping its storage) and
    // returns whether the piece finished. The result must have a legal use here.
    bool Advance(const Board& board, YutResult result, bool frog);

    void Clear() { stations_.clear(); }

    // The trail after a teleport to `station` (back-do then returns to where it left from).
    static Trail Teleported(const Trail& from, int station);
    // The same teleport made in place.
    void TeleportTo(int station);

private:
    std::vector<int> stations_;
};

struct PlannedMove {
    std::vector<int> path;  // stations stepped; ends with EXIT_POSITION when finishing
    bool finishes = false;
    Trail after;  // where the piece stands afterwards (at home when finishing)
};

}  // namespace yut::server
