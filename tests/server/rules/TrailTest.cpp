// Move planning from a piece's trail: back-do along the way it came, the start corner,
// frogs, and teleports.
#include "server/rules/Board.hpp"
#include "server/rules/Trail.hpp"

#include <gtest/gtest.h>

namespace yut::server {
namespace {

using R = YutResult;

// One row of the table: the trail a piece stands on, the result used, and the plan expected from
// them.
struct PlanCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    std::vector<int> trail;  // empty = home
    YutResult result;
    bool frog;
    std::optional<std::vector<int>> path;  // nullopt = no legal use
    // The whole trail once the move is made. It is empty when the unit finishes, and not compared
    // when there is no legal use.
    std::vector<int> after;
};

class TrailPlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(TrailPlanTest, PlansTheMove) {
    const auto& c = GetParam();
    // The plan is built from the stations passed so far, not just the current one, because back-do
    // and the way through the centre both depend on where the piece came from.
    const auto plan = Trail(c.trail).Plan(Board::Standard(), c.result, c.frog);
    // Has to stop the test on a mismatch, since the lines below read the plan and the expected
    // path once either is known to exist.
    ASSERT_EQ(plan.has_value(), c.path.has_value());
    // The quick stop the move lists agrees with the full plan.
    EXPECT_EQ(Trail(c.trail).Stop(Board::Standard(), c.result, c.frog),
              plan ? std::optional<int>(plan->path.back()) : std::nullopt);
    if (!plan) return;
    EXPECT_EQ(plan->path, *c.path);
    // A finishing path ends on the exit position, as in 28, 40, 42. A path that ends on 40 only
    // waits on the start corner.
    EXPECT_EQ(plan->finishes, c.path->back() == EXIT_POSITION);
    EXPECT_EQ(plan->after.Stations(), c.after);
}

// Trails begin at 40, the start corner, and list the stations in the order visited. Back-do drops
// the last one: 40, 1, 2 becomes 40, 1. Several rows differ in one point only. From 27, GAE stops
// on 40 and waits, while GEOL goes one step further and finishes. From 21, GEOL passes the centre
// and keeps on to 23 and 24. A frog takes one step for a forward result, so MO from 1 gives 2, but
// it still turns at corner 5 to 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrailPlanTest,
    ::testing::Values(PlanCase{"NakNeverMoves", {40, 1}, R::NAK, false, std::nullopt, {}},
                      PlanCase{"BackDoCannotBringAUnitOn", {}, R::BACK_DO, false, std::nullopt, {}},
                      PlanCase{"EnteringStartsTheTrailAtStart", {}, R::GAE, false, std::vector<int>{1, 2}, {40, 1, 2}},
                      PlanCase{
                          "BackDoFromFirstStationWaitsOnStart", {40, 1}, R::BACK_DO, false, std::vector<int>{40}, {40}},
                      PlanCase{"BackDoOnStartWithNowhereItCameFrom", {40}, R::BACK_DO, false, std::nullopt, {}},
                      PlanCase{"WaitingOnStartFinishesWithAnyResult", {40}, R::DO, false, std::vector<int>{42}, {}},
                      PlanCase{"BackDoRetracesTheCorner5Route",
                               {40, 1, 2, 3, 4, 5, 20, 21, 22},
                               R::BACK_DO,
                               false,
                               std::vector<int>{21},
                               {40, 1, 2, 3, 4, 5, 20, 21}},
                      PlanCase{"BackDoRetracesTheCorner10Route",
                               {40, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 25, 26, 22},
                               R::BACK_DO,
                               false,
                               std::vector<int>{26},
                               {40, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 25, 26}},
                      PlanCase{"BackDoFromCorner15CameFromTheCentre",
                               {40, 1, 2, 3, 4, 5, 20, 21, 22, 23, 24, 15},
                               R::BACK_DO,
                               false,
                               std::vector<int>{24},
                               {40, 1, 2, 3, 4, 5, 20, 21, 22, 23, 24}},
                      PlanCase{"BackDoOntoCorner5ThenShortcut",
                               {40, 1, 2, 3, 4, 5, 6},
                               R::BACK_DO,
                               false,
                               std::vector<int>{5},
                               {40, 1, 2, 3, 4, 5}},
                      PlanCase{"BackDoFromWaitingOnStart",
                               {40, 1, 2, 3, 4, 5, 20, 21, 22, 27, 28, 40},
                               R::BACK_DO,
                               false,
                               std::vector<int>{28},
                               {40, 1, 2, 3, 4, 5, 20, 21, 22, 27, 28}},
                      PlanCase{"StopsExactlyOnStartAndWaits",
                               {40, 1, 2, 3, 4, 5, 20, 21, 22, 27},
                               R::GAE,
                               false,
                               std::vector<int>{28, 40},
                               {40, 1, 2, 3, 4, 5, 20, 21, 22, 27, 28, 40}},
                      PlanCase{"PassingStartFinishes",
                               {40, 1, 2, 3, 4, 5, 20, 21, 22, 27},
                               R::GEOL,
                               false,
                               std::vector<int>{28, 40, 42},
                               {}},
                      PlanCase{"ThroughCentreKeepsDirectionFrom21",
                               {40, 1, 2, 3, 4, 5, 20, 21},
                               R::GEOL,
                               false,
                               std::vector<int>{22, 23, 24},
                               {40, 1, 2, 3, 4, 5, 20, 21, 22, 23, 24}},
                      PlanCase{"FrogTakesOneStepForMo", {40, 1}, R::MO, true, std::vector<int>{2}, {40, 1, 2}},
                      PlanCase{"FrogEntersOneStation", {}, R::YUT, true, std::vector<int>{1}, {40, 1}},
                      PlanCase{"FrogOnCorner5StillTakesTheShortcut",
                               {40, 1, 2, 3, 4, 5},
                               R::GEOL,
                               true,
                               std::vector<int>{20},
                               {40, 1, 2, 3, 4, 5, 20}},
                      PlanCase{"FrogBacksUpOneStation", {40, 1, 2}, R::BACK_DO, true, std::vector<int>{1}, {40, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// A teleport adds its landing station to the trail as if it were a step, so the jump can be taken
// back like one.
TEST(TrailTest, TeleportExtendsTheTrailSoBackDoReturnsToTheDeparture) {
    const Trail from({40, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // The trail now ends 10, 22, although these two stations are not neighbours on the board.
    const Trail at = Trail::Teleported(from, 22);
    EXPECT_EQ(at.Station(), 22);
    EXPECT_EQ(at.Previous(), 10);
    // Back-do follows the trail and not the board, so it undoes the whole jump.
    EXPECT_EQ(at.Plan(Board::Standard(), R::BACK_DO, false)->path, std::vector<int>{10});
    // A move that starts on the centre turns to 27 and 28, unlike the GEOL row above that passes
    // through it from 21 and goes on to 23.
    EXPECT_EQ(at.Plan(Board::Standard(), R::GAE, false)->path, (std::vector<int>{27, 28}));
    // A unit at home has an empty trail. The start corner is put in first, so this trail begins at
    // 40 like the others.
    EXPECT_EQ(Trail::Teleported(Trail{}, 15).Stations(), (std::vector<int>{40, 15}));
}

}  // namespace
}  // namespace yut::server
