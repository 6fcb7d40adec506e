#pragma once
// The waiting line of linked users. Four waiting users make a room at once; otherwise, once the
// first in line has waited the fill time, the waiting users make a room with bots in the empty
// seats — or, with bots off, are told that no game could start. Pure bookkeeping: the caller owns
// the clock and the timer.
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace yut::server {

class Matchmaker {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t ROOM_SIZE = 4;

    Matchmaker(Clock::duration fillWait, bool botsEnabled) : fillWait_(fillWait), botsEnabled_(botsEnabled) {}

    void Enqueue(int64_t userId, Clock::time_point now);
    bool Remove(int64_t userId);
    bool Contains(int64_t userId) const;
    std::size_t Waiting() const { return line_.size(); }

    struct Outcome {
        std::vector<std::vector<int64_t>> rooms;  // Users of each room to form, at most four each.
        std::vector<int64_t> refused;             // Users for whom no room could start.
    };
    // What to do at `now`; the users named leave the line.
    Outcome Take(Clock::time_point now);
    // When Take next has something to do for the users waiting now, if ever.
    std::optional<Clock::time_point> NextDeadline() const;

private:
    struct Waiter {
        int64_t userId;
        Clock::time_point since;
    };
    Clock::duration fillWait_;
    bool botsEnabled_;
    std::vector<Waiter> line_;
};

}  // namespace yut::server
