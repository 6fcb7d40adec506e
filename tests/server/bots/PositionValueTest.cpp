// The valuation counts a team's steps as a race of its two seats: each seat moves only the pieces
// holding its units, so the same pieces left to the team weigh more when one seat holds the
// laggards.
#include "server/bots/PositionValue.hpp"
#include "server/rules/GameFixture.hpp"

#include <gtest/gtest.h>

namespace yut::server {
namespace {

using namespace testing;

Game Placed(std::vector<Position::Piece> pieces, GameConfig config = QuietConfig(), std::vector<UnitKey> used = {}) {
    Position p;
    p.pieces = std::move(pieces);
    p.skillsUsed = std::move(used);
    Game game = StartedGame(std::move(config));
    EXPECT_TRUE(game.Setup(p).Accepted());
    return game;
}

TEST(PositionValueTest, TeamStepsFollowTheSlowerSeat) {
    // The same four stations for team Cow: shared evenly between seats 0 and 2, or with seat 0
    // holding both laggards.
    const Game even =
        Placed({{{{0, 0}}, Outer(2)}, {{{0, 1}}, Outer(12)}, {{{2, 0}}, Outer(3)}, {{{2, 1}}, Outer(13)}});
    const Game uneven =
        Placed({{{{0, 0}}, Outer(2)}, {{{0, 1}}, Outer(3)}, {{{2, 0}}, Outer(12)}, {{{2, 1}}, Outer(13)}});
    const PositionValue value(even.Config(), even.BoardLayout());
    EXPECT_GT(value.StepsLeft(uneven, Team::Cow), value.StepsLeft(even, Team::Cow) + 5);
    // Summed seat by seat the two are the same.
    PositionValue::Weights summed;
    summed.bySeat = false;
    const PositionValue sum(even.Config(), even.BoardLayout(), summed);
    EXPECT_NEAR(sum.StepsLeft(uneven, Team::Cow), sum.StepsLeft(even, Team::Cow), 1e-9);
}

TEST(PositionValueTest, AnUnusedFrogCurseCountsWhileTheOtherTeamHasAPlainPiece) {
    GameConfig config = QuietConfig();
    config.skillsEnabled = true;
    config.jobs = {{0, 3}, {3, 3}, {3, 3}, {3, 3}};  // seat 0's unit 0 curses at its next stop
    PositionValue::Weights cursing;
    cursing.curse = 1;
    const Game ready = Placed({{{{1, 0}}, Outer(3)}}, config);
    const Game used = Placed({{{{1, 0}}, Outer(3)}}, config, {{0, 0}});
    const PositionValue plain(config, ready.BoardLayout());
    const PositionValue counting(config, ready.BoardLayout(), cursing);
    const int turn = ready.TurnCount();
    // A frog needs a throw a station: far more than the steps seat 1's unit on 3 still needs.
    EXPECT_GT(counting.Of(ready, Team::Cow, turn), plain.Of(ready, Team::Cow, turn) + 10);
    EXPECT_NEAR(counting.Of(used, Team::Cow, turn), plain.Of(used, Team::Cow, turn), 1e-9);
    // The other team sees the same harm coming.
    EXPECT_LT(counting.Of(ready, Team::Rat, turn), plain.Of(ready, Team::Rat, turn) - 10);
}

TEST(PositionValueTest, AReadySummonCountsWhileItsSeatHasAUnitAtHome) {
    GameConfig config = QuietConfig();
    config.skillsEnabled = true;
    config.jobs = {{2, 3}, {3, 3}, {3, 3}, {3, 3}};  // seat 0's unit 0 summons on a corner or the centre
    PositionValue::Weights summoning;
    summoning.summon = 1;
    // A geol takes unit 0 from 2 to corner 5, where unit 1 would join it from home; the partner,
    // seat 2, is nearly home, so seat 0's steps are the team's.
    const Position::Piece partner0{{{2, 0}}, Outer(18)};
    const Position::Piece partner1{{{2, 1}}, Outer(19)};
    const Game ready = Placed({{{{0, 0}}, Outer(2)}, partner0, partner1}, config);
    const Game used = Placed({{{{0, 0}}, Outer(2)}, partner0, partner1}, config, {{0, 0}});
    const Game bothOut = Placed({{{{0, 0}}, Outer(2)}, {{{0, 1}}, Outer(1)}, partner0, partner1}, config);
    const PositionValue plain(config, ready.BoardLayout());
    const PositionValue counting(config, ready.BoardLayout(), summoning);
    const int turn = ready.TurnCount();
    EXPECT_GT(counting.Of(ready, Team::Cow, turn), plain.Of(ready, Team::Cow, turn) + 3);
    EXPECT_NEAR(counting.Of(used, Team::Cow, turn), plain.Of(used, Team::Cow, turn), 1e-9);
    EXPECT_NEAR(counting.Of(bothOut, Team::Cow, turn), plain.Of(bothOut, Team::Cow, turn), 1e-9);
}

}  // namespace
}  // namespace yut::server
