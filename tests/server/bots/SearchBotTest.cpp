// The searching bot in small positions where the right move is clear, at both levels that
// search; and its choice depends only on what every seat can see, never on the throws to come.
#include "server/bots/Bot.hpp"
#include "server/bots/SearchBot.hpp"
#include "server/bots/ThrowsToFinish.hpp"
#include "server/rules/GameFixture.hpp"

#include <gtest/gtest.h>

#include <tuple>

namespace yut::server {
namespace {

using namespace testing;

struct Clear {
    const char* name;
    Position position;
    MoveChoice expected;
    bool skills = false;
};

Position Make(std::vector<Position::Piece> pieces, std::vector<YutResult> banked, std::vector<UnitKey> finished = {}) {
    Position p;
    p.pieces = std::move(pieces);
    p.banked = std::move(banked);
    p.finished = std::move(finished);
    return p;
}

class SearchBotChoiceTest : public ::testing::TestWithParam<std::tuple<Clear, BotLevel>> {};

TEST_P(SearchBotChoiceTest, MakesTheClearMove) {
    const auto& [c, level] = GetParam();
    GameConfig config = QuietConfig();
    if (c.skills) {
        config.skillsEnabled = true;
        config.jobs = {{1, 3}, {3, 3}, {3, 3}, {3, 3}};  // seat 0's unit 0 blinks from 10 and 15 to the centre
    }
    Game game = StartedGame(config);
    ASSERT_TRUE(game.Setup(c.position).Accepted());
    const auto decision = SearchBot(SearchBot::LimitsFor(level)).ChooseMove(game);
    ASSERT_TRUE(decision.choice.has_value());
    EXPECT_EQ(*decision.choice, c.expected) << "chose unit " << decision.choice->unitIndex << " to "
                                            << decision.choice->place << " at depth " << decision.depth;
    EXPECT_GE(decision.depth, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, SearchBotChoiceTest,
    ::testing::Combine(
        ::testing::Values(
            // A gae from 3 catches seat 1's unit on 5; the other choice only enters a unit.
            Clear{"TakesTheCatch", Make({{{{0, 0}}, Outer(3)}, {{{1, 0}}, Outer(5)}}, {R::GAE}), {0, 5}},
            // Unit 0 on 6 picks up the partner's unit on 8 (the group then moves as one) rather than
            // enter a unit from home.
            Clear{"CarriesThePartner", Make({{{{0, 0}}, Outer(6)}, {{{2, 0}}, Outer(8)}}, {R::GAE}), {0, 8}},
            // A geol from 2 stops on corner 5, whose shortcut saves four steps; from 11 it would
            // only walk the ring.
            Clear{"TakesTheShortcut", Make({{{{0, 0}}, Outer(2)}, {{{0, 1}}, Outer(11)}}, {R::GEOL}), {0, 5}},
            // Seat 1 stands on 11 right behind unit 0 on 12 (a do away). A gae takes unit 0 on to 14, a
            // geol away, the likeliest throw but one; unit 1 from 2 to 4 leaves it where only a do
            // catches it. (The fixed preference moves the unit further ahead.)
            Clear{"AvoidsACatchItCanSee",
                  Make({{{{0, 0}}, Outer(12)}, {{{0, 1}}, Outer(2)}, {{{1, 0}}, Outer(11)}}, {R::GAE}),
                  {1, 4}},
            // The team's last piece (seat 0's two units) finishes with the geol: that wins, even though
            // the do would catch seat 1 on 19 and throw again.
            Clear{"FinishesWithTheLastPiece",
                  Make({{{{0, 0}, {0, 1}}, Outer(18)}, {{{1, 0}}, Outer(19)}}, {R::DO, R::GEOL}, {{2, 0}, {2, 1}}),
                  {0, EXIT_POSITION}},
            // Unit 0 is a mystic: stopping on corner 10 sends it on to the centre.
            Clear{"UsesTheBlink", Make({{{{0, 0}}, Outer(8)}, {{{0, 1}}, Outer(12)}}, {R::GAE}), {0, 10}, true}),
        ::testing::Values(BotLevel::Normal, BotLevel::Strong)),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + "_" + NameOf(std::get<1>(info.param)); });

TEST(SearchBotTest, ChoiceDoesNotDependOnTheThrowsToCome) {
    // The same position in games of different seeds, one with scripted throws waiting: the
    // search sees only the position, so it chooses the same move in every one.
    const Position position =
        Make({{{{0, 0}}, Outer(4)}, {{{0, 1}}, Outer(9)}, {{{1, 0}}, Outer(7)}, {{{3, 0}}, Outer(2)}}, {R::GAE, R::DO});
    std::optional<MoveChoice> first;
    for (uint64_t seed : {1u, 2u, 3u, 99u}) {
        Game game = StartedGame(QuietConfig(), seed);
        ASSERT_TRUE(game.Setup(position).Accepted());
        if (seed == 99) game.ScriptThrows({R::MO, R::YUT, R::BACK_DO});
        const auto decision = SearchBot(SearchBot::LimitsFor(BotLevel::Strong)).ChooseMove(game);
        ASSERT_TRUE(decision.choice);
        if (!first) first = decision.choice;
        EXPECT_EQ(*decision.choice, *first) << "seed " << seed;
    }
}

TEST(SearchBotTest, BlindCopyKeepsThePositionButNotTheThrows) {
    Game game = StartedGame(QuietConfig(), 5);
    game.ScriptThrows({R::YUT});
    Game blind = game.Blind();
    EXPECT_EQ(blind.SeatOnTurn(), game.SeatOnTurn());
    EXPECT_EQ(blind.Phase(), game.Phase());
    EXPECT_EQ(blind.LineUps().size(), game.LineUps().size());
    // The original still throws its scripted yut; the copies draw from a generator of their own,
    // which does not follow the games' seeds.
    EXPECT_EQ(EventsOf<ThrowResult>(game.Throw(game.SeatOnTurn(), 50)).at(0).result, R::YUT);
    int same = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Game original = StartedGame(QuietConfig(), seed);
        Game copy = original.Blind();
        const auto a = EventsOf<ThrowResult>(original.Throw(original.SeatOnTurn(), 50)).at(0).result;
        const auto b = EventsOf<ThrowResult>(copy.Throw(copy.SeatOnTurn(), 50)).at(0).result;
        same += a == b;
    }
    EXPECT_LT(same, 30);
}

TEST(SearchBotTest, StaysWithinItsBudgets) {
    // Two units each, every seat on the board, a bank of results: a wide search.
    const Position position = Make({{{{0, 0}}, Outer(3)},
                                    {{{0, 1}}, Outer(8)},
                                    {{{1, 0}}, Outer(6)},
                                    {{{1, 1}}, Outer(1)},
                                    {{{2, 0}}, Outer(12)},
                                    {{{3, 0}}, Outer(10)}},
                                   {R::YUT, R::MO, R::GEOL});
    Game game = StartedGame();
    ASSERT_TRUE(game.Setup(position).Accepted());
    for (BotLevel level : {BotLevel::Normal, BotLevel::Strong}) {
        const auto limits = SearchBot::LimitsFor(level);
        const auto decision = SearchBot(limits).ChooseMove(game);
        ASSERT_TRUE(decision.choice) << NameOf(level);
        // The shallowest search always finishes; deeper ones stop at the node budget.
        EXPECT_GE(decision.depth, 0);
        if (decision.depth > 0) {
            EXPECT_LE(decision.nodes, limits.nodeBudget + 1) << NameOf(level);
        }
    }
}

TEST(ThrowsToFinishTest, ShortcutsAheadAndFrogsCount) {
    const Board& board = Board::Standard();
    const auto odds = ExpectedOdds(GameConfig{}, {{50, 1.0}});
    const auto& t = ThrowsToFinish::For(board, odds);
    EXPECT_EQ(&t, &ThrowsToFinish::For(board, odds));
    // Corner 5 with its shortcut is nearer the end than 6 past it, though 6 is a step further on.
    EXPECT_LT(t.From(5, 4, false), t.From(6, 5, false));
    // Waiting on 40 any forward result finishes.
    EXPECT_GT(t.From(START_POSITION, 19, false), 1.0);
    EXPECT_LT(t.From(START_POSITION, 19, false), 1.2);
    EXPECT_LT(t.From(START_POSITION, 19, false), t.From(19, 18, false));
    EXPECT_GT(t.From(HOME, 0, false), t.From(1, START_POSITION, false));
    EXPECT_GT(t.From(12, 11, true), t.From(12, 11, false));
}

TEST(BotLevelTest, NamesRoundTrip) {
    for (BotLevel level : {BotLevel::Easy, BotLevel::Normal, BotLevel::Strong})
        EXPECT_EQ(ParseBotLevel(NameOf(level)), level);
    EXPECT_FALSE(ParseBotLevel("hard"));
    EXPECT_TRUE(Bot(1, {.level = BotLevel::Strong}).Searches());
    EXPECT_FALSE(Bot(1).Searches());
}

}  // namespace
}  // namespace yut::server
