// The fitted win chance: a chance between 0 and 1 that favours the team far ahead, the same
// position seen from both teams adds up to one, and a finished game is certain.
#include "server/bots/WinChance.hpp"
#include "server/rules/GameFixture.hpp"

#include <gtest/gtest.h>

namespace yut::server {
namespace {

using namespace testing;

TEST(WinChanceTest, FavoursTheTeamAheadAndSumsToOne) {
    Position p;
    // Cow's units are all near home; Rat's have not left theirs.
    p.pieces = {{{{0, 0}, {0, 1}}, Outer(18)}, {{{2, 0}, {2, 1}}, Outer(19)}};
    Game game = StartedGame();
    ASSERT_TRUE(game.Setup(p).Accepted());
    const WinChance chance(game.Config(), game.BoardLayout());
    const double cow = chance.Of(game, Team::Cow, game.TurnCount());
    EXPECT_GT(cow, 0.8);
    EXPECT_LT(cow, 1.0);
    EXPECT_NEAR(cow + chance.Of(game, Team::Rat, game.TurnCount()), 1.0, 1e-12);
}

TEST(WinChanceTest, AFinishedGameIsCertain) {
    Position p;
    p.pieces = {{{{0, 0}, {0, 1}}, Outer(18)}};
    p.finished = {{2, 0}, {2, 1}};
    p.banked = {YutResult::GEOL};
    Game game = StartedGame();
    ASSERT_TRUE(game.Setup(p).Accepted());
    ASSERT_TRUE(game.Move(0, 0, EXIT_POSITION).Accepted());
    ASSERT_TRUE(game.IsOver());
    const WinChance chance(game.Config(), game.BoardLayout());
    EXPECT_EQ(chance.Of(game, Team::Cow, game.TurnCount()), 1.0);
    EXPECT_EQ(chance.Of(game, Team::Rat, game.TurnCount()), 0.0);
}

}  // namespace
}  // namespace yut::server
