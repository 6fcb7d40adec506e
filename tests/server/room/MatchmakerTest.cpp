/*
 * Feeds a matchmaker user ids with made-up time points and takes rooms from it at chosen moments,
 * so grouping, filling with bots and refusal are checked without sleeping. Each test enqueues
 * first, then reads the outcome of Take, and checks what is left in the line through Waiting or
 * NextDeadline.
 */
#include "server/room/Matchmaker.hpp"

#include <gtest/gtest.h>

namespace yut::server {
namespace {

using namespace std::chrono_literals;
const auto T0 = Matchmaker::Clock::time_point{} + 1h;

TEST(MatchmakerTest, FourWaitingUsersMakeARoomAtOnce) {
    Matchmaker matchmaker(10s, true);
    for (int64_t id = 1; id <= 5; ++id) matchmaker.Enqueue(id, T0);
    matchmaker.Enqueue(3, T0);  // Already waiting: keeps its place.
    const auto outcome = matchmaker.Take(T0);
    ASSERT_EQ(outcome.rooms.size(), 1u);
    EXPECT_EQ(outcome.rooms[0], (std::vector<int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(matchmaker.Waiting(), 1u);
    EXPECT_EQ(matchmaker.NextDeadline(), T0 + 10s);
}

TEST(MatchmakerTest, FillsWithBotsOnceTheFirstHasWaitedTheFillTime) {
    Matchmaker matchmaker(10s, true);
    matchmaker.Enqueue(1, T0);
    matchmaker.Enqueue(2, T0 + 4s);
    // One second before user 1 has waited ten. User 2 came at 4 s, but the limit counts from the
    // first, so the room is due at 10 s and not at 14 s.
    EXPECT_TRUE(matchmaker.Take(T0 + 9s).rooms.empty());
    const auto outcome = matchmaker.Take(T0 + 10s);
    ASSERT_EQ(outcome.rooms.size(), 1u);
    EXPECT_EQ(outcome.rooms[0], (std::vector<int64_t>{1, 2}));
    EXPECT_FALSE(matchmaker.NextDeadline());
}

TEST(MatchmakerTest, WithBotsOffAnUnfilledLineIsRefused) {
    Matchmaker matchmaker(0s, false);
    matchmaker.Enqueue(1, T0);
    matchmaker.Enqueue(2, T0);
    EXPECT_TRUE(matchmaker.Remove(2));
    EXPECT_FALSE(matchmaker.Remove(2));
    const auto outcome = matchmaker.Take(T0);
    EXPECT_TRUE(outcome.rooms.empty());
    EXPECT_EQ(outcome.refused, std::vector<int64_t>{1});
    EXPECT_EQ(matchmaker.Waiting(), 0u);
}

}  // namespace
}  // namespace yut::server
