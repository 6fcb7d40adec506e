// The game's turn flow: start, banking and spending, forfeits, back-do, waiting on the start
// corner, carrying, catching, finishing and results, time-outs, refusals and determinism.
#include "server/rules/Game.hpp"

#include "server/bots/Bot.hpp"
#include "server/rules/GameFixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace yut::server {
namespace {

using namespace testing;

// Drives a Game through Start, Throw, Move and Timeout and compares the returned events, usually
// as an Outline in which a phase change appears as its number: 300 asks for a throw, 301 comes
// before the move options. Setup replaces the whole position, banked results included, so a test
// can begin directly with a move. ScriptThrows has to come before the throws it decides. Calls
// must follow the turn order, since one from the wrong seat or in the wrong phase is refused and
// returns no events.
TEST(GameTest, StartSendsLineUpsThenTheFirstPlayerThenItsThrowPhase) {
    GameConfig c = QuietConfig();
    c.firstSeat = 2;
    Game game(c, 1);
    const auto r = game.Start();
    // A refusal must stop the test here, because the lines below index the first events and would
    // read past the end of an empty vector.
    ASSERT_TRUE(r.Accepted());
    EXPECT_EQ(Outline(r), "started 100 300");
    const auto lineUps = EventsOf<GameStarted>(r)[0].lineUps;
    ASSERT_EQ(lineUps.size(), 4u);
    for (int seat = 0; seat < 4; ++seat) {
        EXPECT_EQ(lineUps[seat].index, seat);
        ASSERT_EQ(lineUps[seat].units.size(), 2u);
        EXPECT_EQ(lineUps[seat].units[1].playerIndex, seat);
        EXPECT_EQ(lineUps[seat].units[1].index, 1);
        EXPECT_EQ(lineUps[seat].units[1].tier, 2);
    }
    const auto phases = EventsOf<PhaseChanged>(r);
    EXPECT_EQ(phases[0].turnIndex, 2);
    EXPECT_EQ(phases[1].state, GamePhase::Throw);
    EXPECT_EQ(phases[1].turnIndex, 2);
    EXPECT_EQ(phases[1].durationMs, c.throwDurationMs);
    EXPECT_EQ(game.SeatOnTurn(), 2);
    EXPECT_FALSE(game.Start().Accepted());
}

// A default GameConfig leaves the first seat and the jobs to the seed. Comparing whole sets over
// 200 seeds checks both directions: a seat or job that never comes up fails, and so does a job
// code outside 0 to 3.
TEST(GameTest, DealsJobsAndFirstSeatFromTheSeedButNeverTheFrog) {
    std::set<int> firsts, jobs;
    for (uint64_t seed = 0; seed < 200; ++seed) {
        Game game(GameConfig{}, seed);
        const auto started = EventsOf<GameStarted>(game.Start())[0];
        firsts.insert(game.FirstSeat());
        for (const auto& l : started.lineUps)
            for (const auto& u : l.units) {
                jobs.insert(u.jobCode);
                EXPECT_GE(u.tier, 1);
                EXPECT_LE(u.tier, 3);
            }
        Game twin(GameConfig{}, seed);
        twin.Start();
        EXPECT_EQ(twin.FirstSeat(), game.FirstSeat());
    }
    EXPECT_EQ(firsts, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(jobs, (std::set<int>{0, 1, 2, 3}));
}

TEST(GameTest, YutAndMoBankAndThrowAgainThenResultsAreSpentInAnyOrderOnAnyOwnUnit) {
    Game game = StartedGame();
    game.ScriptThrows({R::YUT, R::MO, R::GAE});
    // Yut and mo each lead back to phase 300 without options; the options wait until gae ends the
    // chain.
    EXPECT_EQ(Outline(game.Throw(0, 50)), "threw 300");
    EXPECT_EQ(Outline(game.Throw(0, 50)), "threw 300");
    const auto third = game.Throw(0, 50);
    EXPECT_EQ(Outline(third), "threw 301 options");
    const auto options = EventsOf<MoveOptions>(third)[0].moves;
    ASSERT_EQ(options.size(), 2u);
    // Destinations follow the order of banking, not their size: yut gives 4, mo 5 and gae 2, the
    // same for both units at home.
    EXPECT_EQ(options[0].destinations, (std::vector<int>{4, 5, 2}));
    EXPECT_EQ(options[1].destinations, (std::vector<int>{4, 5, 2}));

    auto first = game.Move(0, 0, 2);  // gae first
    EXPECT_EQ(Outline(first), "moved 301 options");
    EXPECT_EQ(EventsOf<UnitMoved>(first)[0].path, (std::vector<int>{1, 2}));
    // Spending gae leaves yut and mo, which from station 2 reach 2 + 4 = 6 and 2 + 5 = 7.
    EXPECT_EQ(EventsOf<MoveOptions>(first)[0].moves[0].destinations, (std::vector<int>{6, 7}));
    EXPECT_EQ(EventsOf<UnitMoved>(game.Move(0, 1, 5))[0].path, (std::vector<int>{1, 2, 3, 4, 5}));
    // Unit 1 stopped on corner 5: the yut now takes it down the shortcut.
    EXPECT_EQ(LegalMoves(game), (std::vector<std::vector<int>>{{6}, {23}}));
    const auto last = game.Move(0, 1, 23);
    EXPECT_EQ(EventsOf<UnitMoved>(last)[0].path, (std::vector<int>{20, 21, 22, 23}));
    EXPECT_EQ(Outline(last), "moved 300");
    EXPECT_EQ(game.SeatOnTurn(), 1);
}

TEST(GameTest, NakEndsTheChainButKeepsWhatIsBanked) {
    Game game = StartedGame();
    game.ScriptThrows({R::YUT, R::NAK, R::NAK});
    game.Throw(0, 50);
    const auto nak = game.Throw(0, 50);
    EXPECT_EQ(Outline(nak), "threw 301 options");
    EXPECT_EQ(game.Banked(), std::vector<YutResult>{R::YUT});
    game.Move(0, 0, 4);
    // A lone nak passes the turn with nothing to forfeit.
    EXPECT_EQ(Outline(game.Throw(1, 50)), "threw 300");
    EXPECT_EQ(game.SeatOnTurn(), 2);
}

TEST(GameTest, BackDoWithNoUnitOnTheBoardIsVoid) {
    Game game = StartedGame();
    game.ScriptThrows({R::BACK_DO});
    const auto r = game.Throw(0, 50);
    EXPECT_EQ(Outline(r), "threw forfeited 300");
    EXPECT_EQ(EventsOf<ResultsForfeited>(r)[0].results, std::vector<YutResult>{R::BACK_DO});
    EXPECT_EQ(game.SeatOnTurn(), 1);
}

TEST(GameTest, BackDoNeverBringsAUnitOnButMovesOneBroughtOnThisTurn) {
    Game game = StartedGame();
    game.ScriptThrows({R::YUT, R::BACK_DO});
    game.Throw(0, 50);
    const auto r = game.Throw(0, 50);
    EXPECT_EQ(EventsOf<MoveOptions>(r)[0].moves.size(), 2u);
    // Yut and back-do are both banked, but a unit at home gets no place for the back-do, so each
    // list holds just the yut's 4.
    EXPECT_EQ(LegalMoves(game), (std::vector<std::vector<int>>{{4}, {4}}));
    const auto moved = game.Move(0, 0, 4);
    // Only the unit on the board can use the back-do; the one at home gets no entry.
    const auto left = EventsOf<MoveOptions>(moved)[0].moves;
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].unitIndex, 0);
    EXPECT_EQ(left[0].destinations, std::vector<int>{3});
    EXPECT_EQ(EventsOf<UnitMoved>(game.Move(0, 0, 3))[0].path, std::vector<int>{3});
}

TEST(GameTest, AUnitStoppingOnTheStartCornerWaitsAndLeavesWithTheNextForwardResult) {
    Game game = StartedGame();
    Position p;
    p.pieces = {{{{0, 0}}, Outer(19)}};
    p.finished = {{0, 1}};
    p.banked = {R::DO};
    game.Setup(p);
    EXPECT_EQ(LegalMoves(game), std::vector<std::vector<int>>{{40}});
    EXPECT_EQ(EventsOf<UnitMoved>(game.Move(0, 0, 40))[0].path, std::vector<int>{40});
    EXPECT_EQ(game.Unit(0, 0).where, UnitWhere::Board);
    EXPECT_EQ(game.Unit(0, 0).station, 40);

    p.pieces = {{{{0, 0}}, Outer(19)}};
    p.pieces[0].trail.push_back(40);
    p.banked = {R::YUT, R::DO};
    game.Setup(p);
    EXPECT_EQ(LegalMoves(game), std::vector<std::vector<int>>{{42}});
    // Either result finishes; the smaller one is spent and the yut stays banked (then forfeited).
    const auto r = game.Move(0, 0, 42);
    EXPECT_EQ(EventsOf<UnitMoved>(r)[0].spent, R::DO);
    EXPECT_EQ(EventsOf<UnitMoved>(r)[0].path, std::vector<int>{42});
    EXPECT_EQ(EventsOf<ResultsForfeited>(r)[0].results, std::vector<YutResult>{R::YUT});
    EXPECT_EQ(game.Unit(0, 0).where, UnitWhere::Finished);
}

// After seat 3 the turn would go to seat 0, but both of its units are finished, so the nak hands
// it to seat 1.
TEST(GameTest, PlayersWithEveryUnitFinishedArePassedOver) {
    Game game = StartedGame();
    Position p;
    p.finished = {{0, 0}, {0, 1}};
    p.seatOnTurn = 3;
    game.Setup(p);
    game.ScriptThrows({R::NAK});
    game.Throw(3, 50);
    EXPECT_EQ(game.SeatOnTurn(), 1);
}

// Seats 0 and 2 are partners. The arriving unit becomes the carrier and the one it finds joins its
// group. Picking up gives no extra throw, so seat 1 is next.
TEST(GameTest, MovingOntoAPartnerPicksItUpAndThePartnerMovesTheGroupThroughItsOwnUnit) {
    Game game = StartedGame();
    Position p;
    p.pieces = {{{{2, 0}}, Outer(3)}};
    p.banked = {R::GEOL};
    game.Setup(p);
    const auto carry = game.Move(0, 0, 3);
    EXPECT_EQ(Outline(carry), "moved grouped 300");
    const auto grouped = EventsOf<Grouped>(carry)[0];
    EXPECT_EQ((std::pair{grouped.carrier.playerIndex, grouped.carrier.index}), (std::pair{0, 0}));
    ASSERT_EQ(grouped.carrier.groupUnits.size(), 1u);
    EXPECT_EQ(grouped.carrier.groupUnits[0].playerIndex, 2);
    EXPECT_EQ((std::pair{grouped.joined.playerIndex, grouped.joined.index}), (std::pair{2, 0}));

    game.ScriptThrows({R::NAK, R::GAE});
    game.Throw(1, 50);
    const auto options = game.Throw(2, 50);
    ASSERT_EQ(EventsOf<MoveOptions>(options)[0].moves[0].destinations, std::vector<int>{5});
    const auto moved = EventsOf<UnitMoved>(game.Move(2, 0, 5))[0];
    // The seat and unitIndex name the player who moved and the unit they chose, while unit
    // describes the carrier 0_0, so the two differ here.
    EXPECT_EQ(moved.seat, 2);
    EXPECT_EQ(moved.unitIndex, 0);
    EXPECT_EQ((std::pair{moved.unit.playerIndex, moved.unit.index}), (std::pair{0, 0}));  // the carrier
    EXPECT_EQ(moved.path, (std::vector<int>{4, 5}));
    EXPECT_EQ(game.Unit(0, 0).station, 5);
    EXPECT_EQ(game.Unit(2, 0).station, 5);
}

TEST(GameTest, ACatchSendsTheWholeGroupHomeScoresItsUnitsAndGrantsAThrowAtOnce) {
    Game game = StartedGame();
    Position p;
    p.pieces = {{{{1, 0}, {3, 0}}, Outer(3)}, {{{0, 0}}, Outer(1)}};
    p.banked = {R::GAE, R::GEOL};
    game.Setup(p);
    const auto r = game.Move(0, 0, 3);
    EXPECT_EQ(Outline(r), "moved caught 300");
    const auto caught = EventsOf<Caught>(r)[0];
    EXPECT_EQ((std::pair{caught.catcher.playerIndex, caught.catcher.index}), (std::pair{0, 0}));
    EXPECT_EQ((std::pair{caught.caught.playerIndex, caught.caught.index}), (std::pair{1, 0}));
    ASSERT_EQ(caught.caught.groupUnits.size(), 1u);
    EXPECT_EQ(caught.unitsCaught, 2);
    EXPECT_EQ(game.GamePoints()[0], 2);
    EXPECT_EQ(game.Unit(1, 0).where, UnitWhere::Home);
    EXPECT_EQ(game.Unit(3, 0).where, UnitWhere::Home);
    EXPECT_EQ(game.SeatOnTurn(), 0);
    EXPECT_EQ(game.Banked(), std::vector<YutResult>{R::GEOL});
    game.ScriptThrows({R::DO});
    game.Throw(0, 50);
    EXPECT_EQ(game.Banked(), (std::vector<YutResult>{R::GEOL, R::DO}));
    EXPECT_EQ(game.Phase(), GamePhase::Move);
}

// Stepping back from 5 to 4 onto an opponent catches it just as a forward move would.
TEST(GameTest, BackDoCanCatch) {
    Game game = StartedGame();
    Position p;
    p.pieces = {{{{1, 1}}, Outer(4)}, {{{0, 0}}, Outer(5)}};
    p.banked = {R::BACK_DO};
    game.Setup(p);
    EXPECT_EQ(Outline(game.Move(0, 0, 4)), "moved caught 300");
    EXPECT_EQ(game.Unit(1, 1).where, UnitWhere::Home);
}

TEST(GameTest, AGroupFinishesAsOneAndTheTeamWithEveryUnitHomeWins) {
    Game game = StartedGame();
    Position p;
    p.pieces = {{{{0, 0}, {2, 0}}, Outer(19)}};
    p.finished = {{0, 1}, {2, 1}};
    p.banked = {R::GEOL};
    p.gamePoints = {1, 0, 3, 2};
    game.Setup(p);
    const auto r = game.Move(2, 0, 42);
    ASSERT_FALSE(r.Accepted());  // seat 0 is on turn
    const auto won = game.Move(0, 0, 42);
    EXPECT_EQ(Outline(won), "moved ended");
    EXPECT_EQ(EventsOf<UnitMoved>(won)[0].path, (std::vector<int>{40, 42}));
    const auto ended = EventsOf<GameEnded>(won)[0];
    EXPECT_EQ(ended.winner, Team::Cow);
    ASSERT_EQ(ended.results.size(), 4u);
    const GameConfig c = QuietConfig();
    const int ranks[] = {2, 4, 1, 3};  // winners first, then by catches
    for (int seat = 0; seat < 4; ++seat) {
        const auto& res = ended.results[seat];
        EXPECT_EQ(res.playerIndex, seat);
        EXPECT_EQ(res.isWinner, seat % 2 == 0);
        EXPECT_EQ(res.gamePoint, p.gamePoints[seat]);
        EXPECT_EQ(res.rankPoint, seat % 2 == 0 ? c.winRankPoint : c.loseRankPoint);
        EXPECT_EQ(res.rewardAmount, (seat % 2 == 0 ? c.winReward : c.loseReward) + c.rewardPerCatch * res.gamePoint);
        EXPECT_EQ(res.ranking, ranks[seat]);
    }
    EXPECT_TRUE(game.IsOver());
    EXPECT_EQ(game.Winner(), Team::Cow);
    EXPECT_FALSE(game.Throw(0, 50).Accepted());
    EXPECT_FALSE(game.Timeout().Accepted());
}

// Timeout acts for the seat on turn according to the phase, so the first call throws and the
// second moves. The throw is scripted as geol, so the gauge shows in the event without deciding
// the result.
TEST(GameTest, TimeoutThrowsAtTheTimeoutGaugeThenMovesTheFirstListedOption) {
    Game game = StartedGame();
    game.ScriptThrows({R::GEOL});
    const auto threw = game.Timeout();
    EXPECT_EQ(EventsOf<ThrowResult>(threw)[0].gauge, QuietConfig().timeoutGauge);
    const auto moved = game.Timeout();
    EXPECT_EQ(EventsOf<UnitMoved>(moved)[0].unitIndex, 0);
    EXPECT_EQ(EventsOf<UnitMoved>(moved)[0].path, (std::vector<int>{1, 2, 3}));
}

// A refused action leaves everything as it was: the same valid actions afterwards give exactly
// the events an untouched twin gives.
TEST(GameTest, RefusedActionsChangeNothing) {
    struct Bad {
        const char* name;
        std::function<ActionResult(Game&)> act;
        const char* reason;
    };
    const std::vector<Bad> inThrowPhase = {
        {"ThrowOffTurn", [](Game& g) { return g.Throw(1, 50); }, "not on turn"},
        {"GaugeBelowRange", [](Game& g) { return g.Throw(0, -1); }, "gauge -1"},
        {"GaugeAboveRange", [](Game& g) { return g.Throw(0, 101); }, "gauge 101"},
        {"MoveInThrowPhase", [](Game& g) { return g.Move(0, 0, 1); }, "no move now"},
    };
    // These cases rely on the position set up below: geol is the sole banked result and 0_1 has
    // finished, so 0_0 at home can go to 3 and nowhere else.
    const std::vector<Bad> inMovePhase = {
        {"ThrowInMovePhase", [](Game& g) { return g.Throw(0, 50); }, "no throw now"},
        {"MoveOffTurn", [](Game& g) { return g.Move(1, 0, 3); }, "not on turn"},
        {"UnknownUnit", [](Game& g) { return g.Move(0, 2, 3); }, "has no unit 2"},
        {"NegativeUnit", [](Game& g) { return g.Move(0, -1, 3); }, "has no unit -1"},
        {"UnlistedPlace", [](Game& g) { return g.Move(0, 0, 4); }, "place 4 is not a destination of unit 0_0"},
        {"ExitWhenNotFinishing", [](Game& g) { return g.Move(0, 0, 42); }, "(destinations: 3)"},
        {"FinishedUnit", [](Game& g) { return g.Move(0, 1, 3); }, "already finished"},
    };
    auto check = [](Game& game, const Bad& bad) {
        SCOPED_TRACE(bad.name);
        // The copy has to be taken before the bad call, or it would share any change that call
        // made.
        Game twin = game;
        const auto r = bad.act(game);
        // A failed ASSERT leaves the lambda before the rejection is dereferenced, and the loops
        // below still go on to the next case.
        ASSERT_FALSE(r.Accepted());
        EXPECT_TRUE(r.events.empty());
        EXPECT_NE(r.rejection->find(bad.reason), std::string::npos) << *r.rejection;
        Bot a(3), b(3);
        // Bots with equal seeds act alike as long as their games are equal, so a differing log
        // points to something the refused call altered.
        for (int i = 0; i < 40 && !game.IsOver(); ++i) ASSERT_EQ(Log(a.Act(game)), Log(b.Act(twin)));
    };
    for (const auto& bad : inThrowPhase) {
        Game game = StartedGame();
        check(game, bad);
    }
    for (const auto& bad : inMovePhase) {
        Game game = StartedGame();
        Position p;
        p.finished = {{0, 1}};
        p.banked = {R::GEOL};
        game.Setup(p);
        check(game, bad);
    }
    GameConfig unknownJob = QuietConfig();
    unknownJob.jobs[3][1] = 99;
    Game refused(unknownJob, 1);
    const auto start = refused.Start();
    EXPECT_NE(start.rejection.value_or("").find("job code 99"), std::string::npos);
    EXPECT_EQ(refused.Phase(), GamePhase::NotStarted);
    Game fresh(QuietConfig(), 1);
    EXPECT_FALSE(fresh.Throw(0, 50).Accepted());
    EXPECT_FALSE(fresh.Timeout().Accepted());
    EXPECT_FALSE(fresh.Setup(Position{}).Accepted());
}

// Four rules are broken in turn: a unit may not stand in two pieces, a group may not mix
// opponents, a trail may not hold the exit 42, and two pieces may not share a station.
TEST(GameTest, SetupRefusesImpossiblePositions) {
    Game game = StartedGame();
    Position twice;
    twice.pieces = {{{{0, 0}}, Outer(2)}, {{{0, 0}}, Outer(4)}};
    EXPECT_FALSE(game.Setup(twice).Accepted());
    Position mixed;
    mixed.pieces = {{{{0, 0}, {1, 0}}, Outer(2)}};
    EXPECT_FALSE(game.Setup(mixed).Accepted());
    Position offBoard;
    offBoard.pieces = {{{{0, 0}}, {40, 1, 42}}};
    EXPECT_FALSE(game.Setup(offBoard).Accepted());
    Position shared;
    shared.pieces = {{{{0, 0}}, Outer(2)}, {{{1, 0}}, Outer(2)}};
    EXPECT_FALSE(game.Setup(shared).Accepted());
    EXPECT_EQ(game.Phase(), GamePhase::Throw);
}

// Separate seeds let the game vary while the bot stays the same. The cap of 20000 actions makes a
// game that never ends fail the check instead of hanging. EXPECT is needed because a fatal ASSERT
// cannot return from a function with a string result.
std::string PlayWholeGame(uint64_t gameSeed, uint64_t botSeed) {
    Game game(GameConfig{}, gameSeed);
    Bot bot(botSeed);
    std::string log = Log(game.Start());
    for (int i = 0; i < 20000 && !game.IsOver(); ++i) log += Log(bot.Act(game));
    EXPECT_TRUE(game.IsOver());
    return log;
}

TEST(GameTest, TheSameSeedsPlayTheSameGame) {
    const std::string a = PlayWholeGame(11, 5);
    EXPECT_EQ(a, PlayWholeGame(11, 5));
    EXPECT_NE(a, PlayWholeGame(12, 5));
}

}  // namespace
}  // namespace yut::server
