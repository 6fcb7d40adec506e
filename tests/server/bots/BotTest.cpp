// The bot's choices: finish, then catch, then carry, then the greatest progress; its gauges
// stay in their band and its play repeats for a seed.
#include "server/bots/Bot.hpp"
#include "server/rules/GameFixture.hpp"

#include <gtest/gtest.h>

namespace yut::server {
namespace {

using namespace testing;

struct ChoiceCase {
    const char* name;
    Position position;
    Bot::Choice expected;
};

class BotChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(BotChoiceTest, PicksByPreference) {
    Game game = StartedGame();
    ASSERT_TRUE(game.Setup(GetParam().position).Accepted());
    const auto choice = Bot(1).ChooseMove(game);
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->unitIndex, GetParam().expected.unitIndex);
    EXPECT_EQ(choice->place, GetParam().expected.place);
}

Position Make(std::vector<Position::Piece> pieces, std::vector<YutResult> banked) {
    Position p;
    p.pieces = std::move(pieces);
    p.banked = std::move(banked);
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    Preferences, BotChoiceTest,
    ::testing::Values(
        // Unit 1 can finish; unit 0 could catch on 5.
        ChoiceCase{"FinishBeatsCatch",
                   Make({{{{0, 0}}, Outer(3)}, {{{0, 1}}, Outer(19)}, {{{1, 0}}, Outer(5)}}, {R::GAE}),
                   {1, 42}},
        // Unit 0 catches on 4 with a do; the mo would carry unit 1 far.
        ChoiceCase{"CatchBeatsProgress", Make({{{{0, 0}}, Outer(3)}, {{{1, 0}}, Outer(4)}}, {R::DO, R::MO}), {0, 4}},
        ChoiceCase{"CarryBeatsProgress", Make({{{{0, 0}}, Outer(6)}, {{{2, 0}}, Outer(2)}}, {R::GAE}), {1, 2}},
        ChoiceCase{"BiggestStepFirst", Make({{{{0, 0}}, Outer(7)}}, {R::DO, R::GEOL}), {0, 10}},
        // Equal progress: the unit that ends furthest ahead.
        ChoiceCase{"MostAdvancedOnATie", Make({{{{0, 0}}, Outer(2)}, {{{0, 1}}, Outer(12)}}, {R::GAE}), {1, 14}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BotTest, ThrowsWithinItsGaugeBandAndRepeatsForASeed) {
    Bot a(9), b(9);
    for (int i = 0; i < 500; ++i) {
        const int g = a.ChooseGauge();
        EXPECT_GE(g, 40);
        EXPECT_LE(g, 60);
        EXPECT_EQ(g, b.ChooseGauge());
    }
    EXPECT_EQ(Bot(1, {45, 55}).GaugeWeights().size(), 11u);
}

TEST(BotTest, PlaysAWholeGameToTheEnd) {
    Game game(GameConfig{}, 3);
    Bot bot(4);
    game.Start();
    for (int i = 0; i < 20000 && !game.IsOver(); ++i) ASSERT_TRUE(bot.Act(game).Accepted());
    EXPECT_TRUE(game.IsOver());
    EXPECT_FALSE(bot.Act(game).Accepted());
}

}  // namespace
}  // namespace yut::server
