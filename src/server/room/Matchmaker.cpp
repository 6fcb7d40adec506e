/*
 * Keeps the waiting users in arrival order and decides when they leave. Take works from the front:
 * full rooms first, then the rest once the front user's time is up. NextDeadline looks only at the
 * front, which is the longest waiter as long as callers pass times that do not go backwards.
 */
#include "server/room/Matchmaker.hpp"

#include <algorithm>

namespace yut::server {

void Matchmaker::Enqueue(int64_t userId, Clock::time_point now) {
    // A repeated Enqueue keeps the user's place and original time.
    if (!Contains(userId)) line_.push_back({userId, now});
}

bool Matchmaker::Remove(int64_t userId) {
    return std::erase_if(line_, [&](const Waiter& w) { return w.userId == userId; }) > 0;
}

bool Matchmaker::Contains(int64_t userId) const {
    return std::any_of(line_.begin(), line_.end(), [&](const Waiter& w) { return w.userId == userId; });
}

Matchmaker::Outcome Matchmaker::Take(Clock::time_point now) {
    Outcome outcome;
    while (line_.size() >= ROOM_SIZE) {
        std::vector<int64_t> room;
        for (std::size_t i = 0; i < ROOM_SIZE; ++i) room.push_back(line_[i].userId);
        line_.erase(line_.begin(), line_.begin() + ROOM_SIZE);
        outcome.rooms.push_back(std::move(room));
    }
    // Fewer than ROOM_SIZE users remain here. The front user's deadline takes the later arrivals
    // along, however short their own wait.
    if (!line_.empty() && now >= line_.front().since + fillWait_) {
        std::vector<int64_t> users;
        for (const auto& w : line_) users.push_back(w.userId);
        line_.clear();
        if (botsEnabled_) {
            outcome.rooms.push_back(std::move(users));
        } else {
            outcome.refused = std::move(users);
        }
    }
    return outcome;
}

std::optional<Matchmaker::Clock::time_point> Matchmaker::NextDeadline() const {
    if (line_.empty()) return std::nullopt;
    return line_.front().since + fillWait_;
}

}  // namespace yut::server
