/*
 * Works out where a piece goes for a result, from the list of stations it has stood on or passed.
 * Plan builds the whole path and the trail afterwards, Stop and Land give only the end of the
 * move, and Advance changes the trail in place. They must agree on the rules: back-do undoes the
 * last station, a frog takes one step whatever the forward result, and leaving from the start
 * corner finishes.
 */
#include "server/rules/Trail.hpp"

#include "server/rules/Board.hpp"

namespace yut::server {

std::optional<PlannedMove> Trail::Plan(const Board& board, YutResult result, bool frog) const {
    if (result == YutResult::NAK) return std::nullopt;
    PlannedMove plan;
    if (result == YutResult::BACK_DO) {
        // One station back the way the piece came; not from home, and not off the start corner.
        if (stations_.size() < 2) return std::nullopt;
        // The last station is dropped rather than the previous one appended, so repeated back-dos
        // keep retracing the route until only the first station is left.
        plan.path = {stations_[stations_.size() - 2]};
        plan.after = Trail({stations_.begin(), stations_.end() - 1});
        return plan;
    }
    const int steps = frog ? 1 : StepsOf(result);
    plan.path = board.ForwardPath(Station(), Previous(), steps);
    plan.finishes = !plan.path.empty() && plan.path.back() == EXIT_POSITION;
    if (!plan.finishes) {
        std::vector<int> after;
        // The extra one is room for the start corner, which is added when the piece enters from
        // home.
        after.reserve(stations_.size() + plan.path.size() + 1);
        if (AtHome()) {
            after.push_back(START_POSITION);
        } else {
            after.assign(stations_.begin(), stations_.end());
        }
        after.insert(after.end(), plan.path.begin(), plan.path.end());
        plan.after = Trail(std::move(after));
    }
    return plan;
}

std::optional<int> Trail::Stop(const Board& board, YutResult result, bool frog) const {
    if (result == YutResult::NAK) return std::nullopt;
    if (result == YutResult::BACK_DO) {
        if (stations_.size() < 2) return std::nullopt;
        return stations_[stations_.size() - 2];
    }
    return board.ForwardStop(Station(), Previous(), frog ? 1 : StepsOf(result));
}

std::optional<Trail::Landing> Trail::Land(const Board& board, YutResult result, bool frog) const {
    if (result == YutResult::NAK) return std::nullopt;
    const std::size_t n = stations_.size();
    if (result == YutResult::BACK_DO) {
        if (n < 2) return std::nullopt;
        // The last value is the station before the new stop, or 0 when the shortened trail has
        // just one station.
        return Landing{false, stations_[n - 2], n >= 3 ? stations_[n - 3] : 0};
    }
    const auto landing = board.ForwardLanding(Station(), Previous(), frog ? 1 : StepsOf(result));
    if (landing.station == EXIT_POSITION) return Landing{true, HOME, 0};
    // One step from home: the trail afterwards starts at the start corner.
    return Landing{false, landing.station, landing.from == HOME ? START_POSITION : landing.from};
}

// Unlike Plan, this checks nothing: the caller must pass a result that Plan accepts, as back-do
// here pops without testing the length.
bool Trail::Advance(const Board& board, YutResult result, bool frog) {
    if (result == YutResult::BACK_DO) {
        stations_.pop_back();
        return false;
    }
    const int steps = frog ? 1 : StepsOf(result);
    int current = Station();
    int before = Previous();
    // Must follow the reads of Station() and Previous() above; read afterwards, the piece would
    // seem to stand on the start corner and leave the board at once.
    if (AtHome()) stations_.push_back(START_POSITION);
    for (int i = 0; i < steps; ++i) {
        // As in Board::ForwardPath: the start corner, standing on it or passed, leaves the board.
        if (current == START_POSITION) {
            // Steps left over are dropped. From the station before the start corner, one step
            // stops on the corner and two or more finish.
            current = EXIT_POSITION;
            break;
        }
        const int next = board.Next(current, before, i == 0);
        stations_.push_back(next);
        before = current;
        current = next;
    }
    if (current != EXIT_POSITION) return false;
    stations_.clear();
    return true;
}

// Stations in between are not recorded, so a later back-do returns to where the piece teleported
// from, or to the start corner if it came from home.
void Trail::TeleportTo(int station) {
    if (AtHome()) stations_.push_back(START_POSITION);
    stations_.push_back(station);
}

Trail Trail::Teleported(const Trail& from, int station) {
    Trail after = from;
    after.TeleportTo(station);
    return after;
}

}  // namespace yut::server
