// Bot-only games in bulk: every game ends, the throw results follow their exact odds within
// sampling error, and the report carries every figure.
#include "server/bots/Simulation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace yut::server {
namespace {

TEST(SimulationTest, ResultsOfALargeSeededRunMatchTheExactOdds) {
    SimulationOptions options;
    options.matches = 2000;  // about 90 000 throws (the sticks alone get 200 000 in StickThrowTest)
    options.seed = 2024;
    const auto s = RunSimulation(options);
    EXPECT_EQ(s.matches, 2000);
    EXPECT_EQ(s.abandoned, 0);
    const int64_t throws = std::accumulate(s.resultCounts.begin(), s.resultCounts.end(), int64_t{0});
    EXPECT_EQ(throws, s.throws);
    EXPECT_GT(throws, 80000);
    // 22.46 bounds chi-square with 6 degrees of freedom at the 0.1% level.
    EXPECT_LT(s.chiSquare, 22.46);
    // Per bucket: within four standard errors.
    for (int slot = 0; slot < 7; ++slot) {
        const double p = s.expected[slot];
        const double observed = static_cast<double>(s.resultCounts[slot]) / throws;
        EXPECT_NEAR(observed, p, 4 * std::sqrt(p * (1 - p) / throws)) << NameOf(ResultOfSlot(slot));
    }
    EXPECT_NEAR(std::accumulate(s.expected.begin(), s.expected.end(), 0.0), 1.0, 1e-12);
    EXPECT_EQ(s.winsBySide[0] + s.winsBySide[1], 2000);
    EXPECT_EQ(std::accumulate(s.startsBySeat.begin(), s.startsBySeat.end(), 0), 2000);
    // The teams are symmetric: neither wins far more than half.
    EXPECT_NEAR(s.winsBySide[0] / 2000.0, 0.5, 0.05);
}

TEST(SimulationTest, ReportNamesEveryFigure) {
    SimulationOptions options;
    options.matches = 20;
    const auto s = RunSimulation(options);
    EXPECT_GT(s.meanThrows, 0);
    EXPECT_GT(s.meanTurns, 0);
    const std::string text = FormatSimulation(s);
    for (const char* part : {"Simulated 20 matches", "matches per second", "throws", "turns", "BACK_DO", "MO",
                             "expected", "chi-square", "Wins by team: Cow", "first player"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

TEST(SimulationTest, RepeatsForASeed) {
    SimulationOptions options;
    options.matches = 50;
    options.seed = 77;
    const auto a = RunSimulation(options);
    const auto b = RunSimulation(options);
    EXPECT_EQ(a.resultCounts, b.resultCounts);
    EXPECT_EQ(a.winsBySide, b.winsBySide);
    EXPECT_EQ(a.turns, b.turns);
}

}  // namespace
}  // namespace yut::server
