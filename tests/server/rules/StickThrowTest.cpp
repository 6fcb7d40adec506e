// The sticks and the gauge: the nak curve, the exact odds, and a large seeded run of throws
// against those odds.
#include "server/rules/GameConfig.hpp"
#include "server/rules/Random.hpp"
#include "server/rules/StickThrow.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace yut::server {
namespace {

TEST(StickThrowTest, NakRiskIsLowestAtTheCentreAndRisesLinearlyToTheEnds) {
    const GameConfig c;
    EXPECT_DOUBLE_EQ(c.NakProbability(50), 0.05);
    EXPECT_DOUBLE_EQ(c.NakProbability(0), 0.20);
    EXPECT_DOUBLE_EQ(c.NakProbability(100), 0.20);
    // Halfway between centre and end the risk is halfway too: 0.05 + (0.20 - 0.05) * 25 / 50 =
    // 0.125. Gauge 75 mirrors it.
    EXPECT_DOUBLE_EQ(c.NakProbability(25), 0.125);
    EXPECT_DOUBLE_EQ(c.NakProbability(75), 0.125);
}

TEST(StickThrowTest, ExactOddsFollowFourSticksAndTheMarkedStick) {
    const GameConfig c;  // p = 0.6
    // Each pair is a gauge value and its weight. A single pair gives the odds for that gauge
    // alone.
    const auto odds = ExpectedOdds(c, {{50, 1.0}});
    // The share of throws that are not nak, 1 - 0.05. The odds of the four sticks are scaled by
    // it.
    const double counted = 0.95;
    EXPECT_NEAR(odds[ResultSlot(YutResult::NAK)], 0.05, 1e-12);
    // No flat stick: 0.4^4 = 0.0256.
    EXPECT_NEAR(odds[ResultSlot(YutResult::MO)], counted * 0.0256, 1e-12);
    // Exactly one flat stick has odds 4 * 0.6 * 0.4^3 = 0.1536. In a quarter of those it is the
    // marked stick, 0.0384, which makes BACK_DO; the other three quarters, 0.1152, make DO.
    EXPECT_NEAR(odds[ResultSlot(YutResult::BACK_DO)], counted * 0.0384, 1e-12);
    EXPECT_NEAR(odds[ResultSlot(YutResult::DO)], counted * 0.1152, 1e-12);
    // Two flat sticks: 6 * 0.6^2 * 0.4^2 = 0.3456. Three give the same value, 4 * 0.6^3 * 0.4, and
    // four give 0.6^4 = 0.1296.
    EXPECT_NEAR(odds[ResultSlot(YutResult::GAE)], counted * 0.3456, 1e-12);
    EXPECT_NEAR(odds[ResultSlot(YutResult::GEOL)], counted * 0.3456, 1e-12);
    EXPECT_NEAR(odds[ResultSlot(YutResult::YUT)], counted * 0.1296, 1e-12);
    EXPECT_NEAR(std::accumulate(odds.begin(), odds.end(), 0.0), 1.0, 1e-12);
    // Averaging over gauges averages the nak risk.
    EXPECT_NEAR(ExpectedOdds(c, {{0, 1.0}, {50, 1.0}})[ResultSlot(YutResult::NAK)], 0.125, 1e-12);
}

// Chi-square with 6 degrees of freedom: 22.46 is exceeded with probability 0.001.
double ChiSquare(const std::array<int64_t, 7>& counts, const ResultOdds& odds) {
    const double n = static_cast<double>(std::accumulate(counts.begin(), counts.end(), int64_t{0}));
    double chi = 0;
    // Divides by the expected count, so each slot needs odds above zero.
    for (int i = 0; i < 7; ++i) chi += std::pow(counts[i] - odds[i] * n, 2) / (odds[i] * n);
    return chi;
}

TEST(StickThrowTest, ManySeededThrowsMatchTheExactOdds) {
    // The centre, one end and a point between, where the nak risk is 0.05 + 0.15 * 33 / 50 =
    // 0.149.
    for (int gauge : {50, 0, 83}) {
        SCOPED_TRACE(gauge);
        GameConfig c;
        // Fixed seeds make the run repeatable, so the limit either holds on each run or on none.
        Random random(1234 + gauge);
        std::array<int64_t, 7> counts{};
        for (int i = 0; i < 200000; ++i) ++counts[ResultSlot(ThrowSticks(random, c, gauge))];
        EXPECT_LT(ChiSquare(counts, ExpectedOdds(c, {{gauge, 1.0}})), 22.46);
    }
}

TEST(StickThrowTest, OtherStickOddsAreHonoured) {
    GameConfig c;
    c.flatProbability = 0.5;
    c.nakAtCentre = c.nakAtEnds = 0;
    Random random(9);
    std::array<int64_t, 7> counts{};
    for (int i = 0; i < 100000; ++i) ++counts[ResultSlot(ThrowSticks(random, c, 50))];
    EXPECT_EQ(counts[ResultSlot(YutResult::NAK)], 0);
    auto odds = ExpectedOdds(c, {{50, 1.0}});
    // With odds of 0 the slot would compute 0 / 0 and turn the sum into NaN. With this tiny value
    // and a count of 0 the slot adds nothing.
    odds[ResultSlot(YutResult::NAK)] = 1e-300;  // keep the sum finite
    EXPECT_LT(ChiSquare(counts, odds), 22.46);
}

TEST(RandomTest, IsTheSameSequenceForASeedAndDiffersAcrossSeeds) {
    Random a(42), b(42), c(43);
    for (int i = 0; i < 100; ++i) {
        // Next() advances the generator, so the value is kept and compared twice while the three
        // generators stay in step.
        const auto x = a.Next();
        EXPECT_EQ(x, b.Next());
        EXPECT_NE(x, c.Next());
    }
    Random r(5);
    for (int i = 0; i < 1000; ++i) {
        // Both bounds are allowed results here, while Uniform() below must stay under 1.
        const int v = r.Between(40, 60);
        EXPECT_GE(v, 40);
        EXPECT_LE(v, 60);
        const double u = r.Uniform();
        EXPECT_GE(u, 0.0);
        EXPECT_LT(u, 1.0);
    }
}

}  // namespace
}  // namespace yut::server
