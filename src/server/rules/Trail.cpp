#include "server/rules/Trail.hpp"

#include "server/rules/Board.hpp"

namespace yut::server {

std::optional<PlannedMove> Trail::Plan(const Board& board, YutResult result, bool frog) const {
    if (result == YutResult::NAK) return std::nullopt;
    PlannedMove plan;
    if (result == YutResult::BACK_DO) {
        // One station back the way the piece came; not from home, and not off the start corner.
        if (stations_.size() < 2) return std::nullopt;
        plan.path = {stations_[stations_.size() - 2]};
        plan.after = Trail({stations_.begin(), stations_.end() - 1});
        return plan;
    }
    const int steps = frog ? 1 : StepsOf(result);
    plan.path = board.ForwardPath(Station(), Previous(), steps);
    plan.finishes = !plan.path.empty() && plan.path.back() == EXIT_POSITION;
    if (!plan.finishes) {
        std::vector<int> after;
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

Trail Trail::Teleported(const Trail& from, int station) {
    std::vector<int> after = from.AtHome() ? std::vector<int>{START_POSITION} : from.stations_;
    after.push_back(station);
    return Trail(std::move(after));
}

}  // namespace yut::server
