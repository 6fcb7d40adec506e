// A game that builds no events plays exactly as one that does. Side by side over seeded games of
// random legal play (skills on, two and four units a seat), the unrecorded game reset between
// matches: after every action both stand the same; the move summaries are LegalMoves() with each
// destination's Preview(); the tally counts what the events tell; and once its storage has grown,
// an unrecorded match allocates nothing.
#include "server/rules/Game.hpp"
#include "server/rules/StickThrow.hpp"
#include "support/AllocationCounter.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace yut::server {
namespace {

// Writes the state that the game's accessors show as one line of text, so two games compare with
// one string comparison and a failure prints both. State that is not written here is not compared,
// so a new field of the game must be added to be covered.
std::string Describe(const Game& g) {
    std::ostringstream text;
    text << "phase " << static_cast<int>(g.Phase()) << " turn " << g.SeatOnTurn() << " pending " << g.PendingThrows()
         << " throws " << g.ThrowCount() << " turns " << g.TurnCount() << " winner "
         << (g.Winner() ? static_cast<int>(*g.Winner()) : -1) << " banked";
    for (auto r : g.Banked()) text << ' ' << static_cast<int>(r);
    text << " points";
    for (int p : g.GamePoints()) text << ' ' << p;
    // Pieces are written in the order the game holds them, so both games must also agree on that
    // order.
    for (const auto& piece : g.Pieces()) {
        text << " | piece" << (piece.frog ? " frog" : "");
        for (const auto& k : piece.units) text << ' ' << k.seat << '_' << k.index;
        text << " trail";
        for (int s : piece.trail.Stations()) text << ' ' << s;
    }
    // Goes through all units by seat as well, because a unit at home or finished, and flags such
    // as skillUsed, do not show in the pieces.
    for (int seat = 0; seat < SEATS; ++seat) {
        for (int i = 0; i < g.Config().unitsPerPlayer; ++i) {
            const UnitView u = g.Unit(seat, i);
            text << " / " << u.jobCode << ' ' << u.tier << ' ' << static_cast<int>(u.where) << ' ' << u.station << ' '
                 << u.frog << u.skillUsed;
        }
    }
    return text.str();
}

// What the events of an action count, as GameTally keeps it.
void Count(const ActionResult& r, GameTally& tally) {
    for (const auto& e : r.events) {
        if (const auto* t = std::get_if<ThrowResult>(&e)) ++tally.throwResults[t->seat][ResultSlot(t->result)];
        if (std::holds_alternative<UnitMoved>(e)) ++tally.moves;
        if (std::holds_alternative<Caught>(e)) ++tally.catches;
        if (std::holds_alternative<SkillActivated>(e)) ++tally.skills;
    }
}

// Walks the recorded game's nested list of units and destinations beside the unrecorded game's
// flat list of summaries. Both must come in the same order, since next simply counts up. The
// caller has to run it before the move, while both games stand at the same position.
void ExpectSummariesArePreviews(const Game& recorded, const Game& unrecorded, std::vector<MoveSummary>& summaries) {
    unrecorded.LegalMoveSummaries(summaries);
    std::size_t next = 0;
    for (const auto& move : recorded.LegalMoves()) {
        for (int place : move.destinations) {
            // Guards the index below. A failure here leaves only this helper, and the calling test
            // goes on.
            ASSERT_LT(next, summaries.size());
            const MoveSummary& s = summaries[next++];
            const auto p = recorded.Preview(move.playerIndex, move.unitIndex, place);
            ASSERT_TRUE(p.has_value());
            EXPECT_EQ(s.unitIndex, move.unitIndex);
            EXPECT_EQ(s.place, place);
            EXPECT_EQ(s.spent, p->spent);
            EXPECT_EQ(s.finishes, p->plan.finishes);
            EXPECT_EQ(s.unitsCaught, p->unitsCaught);
            EXPECT_EQ(s.carries, p->carries);
            EXPECT_EQ(s.progress, p->progress);
            const auto& after = p->plan.after;
            // A finished unit has an empty trail and so no station to measure from. Otherwise the
            // previous station is passed too, since the way ahead can depend on it.
            EXPECT_EQ(s.remaining,
                      p->plan.finishes ? 0 : recorded.BoardLayout().StepsToFinish(after.Station(), after.Previous()));
        }
    }
    // Catches summaries left over after the last legal move.
    EXPECT_EQ(next, summaries.size());
}

class UnrecordedGameTest : public ::testing::TestWithParam<int> {};

TEST_P(UnrecordedGameTest, PlaysAsTheRecordedGameDoes) {
    GameConfig config;
    config.unitsPerPlayer = GetParam();
    // One unrecorded game serves all seeds while the recorded one is built anew for each, so
    // anything that Reset leaves behind shows up as a difference.
    Game unrecorded(config, 0);
    unrecorded.RecordEvents(false);
    std::vector<MoveSummary> summaries;
    int catches = 0, skills = 0, backDos = 0;
    for (uint64_t seed = 1; seed <= 150; ++seed) {
        Game recorded(config, seed);
        unrecorded.Reset(seed);
        // The player's choices have their own generator, so making them draws nothing from either
        // game's random sequence.
        Random choices(seed * 31);
        GameTally counted;
        Count(recorded.Start(), counted);
        EXPECT_TRUE(unrecorded.Start().events.empty());
        // The cap keeps a game that never ends from hanging the test. The check after the loop
        // then reports it.
        for (int action = 0; action < 5000 && !recorded.IsOver(); ++action) {
            ActionResult r, q;
            if (recorded.Phase() == GamePhase::Throw) {
                const int gauge = choices.Between(0, config.gaugeMax);
                r = recorded.Throw(recorded.SeatOnTurn(), gauge);
                q = unrecorded.Throw(unrecorded.SeatOnTurn(), gauge);
            } else {
                ExpectSummariesArePreviews(recorded, unrecorded, summaries);
                const auto moves = recorded.LegalMoves();
                ASSERT_FALSE(moves.empty());
                // Picks a unit first and then one of its destinations, so each action is legal.
                // The same choice goes to both games.
                const auto& move = moves[choices.Below(moves.size())];
                const int place = move.destinations[choices.Below(move.destinations.size())];
                // Has to be asked before the move, because the preview is worked out from the
                // current position.
                if (recorded.Preview(move.playerIndex, move.unitIndex, place)->spent == YutResult::BACK_DO) ++backDos;
                r = recorded.Move(move.playerIndex, move.unitIndex, place);
                q = unrecorded.Move(move.playerIndex, move.unitIndex, place);
            }
            ASSERT_TRUE(r.Accepted() && q.Accepted()) << "seed " << seed;
            EXPECT_TRUE(q.events.empty());
            Count(r, counted);
            // Compared after each action, so the message names the first seed and action where the
            // games part.
            ASSERT_EQ(Describe(recorded), Describe(unrecorded)) << "seed " << seed << " action " << action;
        }
        ASSERT_TRUE(recorded.IsOver()) << "seed " << seed;
        // The counts start from zero for each seed, so these checks also need Reset to clear the
        // tally.
        EXPECT_EQ(unrecorded.Tally().throwResults, counted.throwResults);
        EXPECT_EQ(unrecorded.Tally().moves, counted.moves);
        EXPECT_EQ(unrecorded.Tally().catches, counted.catches);
        EXPECT_EQ(unrecorded.Tally().skills, counted.skills);
        EXPECT_EQ(recorded.Tally().moves, counted.moves);
        catches += counted.catches;
        skills += counted.skills;
    }
    // The games went through what the comparison is for.
    EXPECT_GT(catches, 100);
    EXPECT_GT(skills, 100);
    EXPECT_GT(backDos, 20);
}

INSTANTIATE_TEST_SUITE_P(UnitsPerSeat, UnrecordedGameTest, ::testing::Values(2, 4));

TEST(UnrecordedGameTest, AMatchOnGrownStorageAllocatesNothing) {
    // Without a working counter the count would prove nothing, so the test is skipped instead of
    // passing.
    if (!support::AllocationCounter::Available()) GTEST_SKIP() << "the sanitizer's allocator is not counted";
    Game game(GameConfig{}, 0);
    game.RecordEvents(false);
    std::vector<MoveSummary> moves;
    // Plays one match and returns the allocations made while it ran. Reset and Start come before
    // the counter exists, so theirs are not included.
    auto play = [&](uint64_t seed) {
        game.Reset(seed);
        game.Start();
        std::size_t allocations = 0;
        {
            support::AllocationCounter counter;
            while (!game.IsOver()) {
                if (game.Phase() == GamePhase::Throw) {
                    game.Throw(game.SeatOnTurn(), 50);
                } else {
                    game.LegalMoveSummaries(moves);
                    // Taking the last summary each time makes the match depend on the seed alone.
                    // The reference stays good until the list is filled again on the next pass.
                    const MoveSummary& last = moves.back();
                    game.Move(game.SeatOnTurn(), last.unitIndex, last.place);
                }
            }
            // Read inside the block, while the counter still exists.
            allocations = counter.Count();
        }
        return allocations;
    };
    // The first hundred matches let the game's storage and the moves vector grow. They are shared
    // by all matches, so the next hundred seeds should find enough room.
    for (uint64_t seed = 1; seed <= 100; ++seed) play(seed);
    std::size_t allocations = 0;
    for (uint64_t seed = 101; seed <= 200; ++seed) allocations += play(seed);
    EXPECT_EQ(allocations, 0u);
}

}  // namespace
}  // namespace yut::server
