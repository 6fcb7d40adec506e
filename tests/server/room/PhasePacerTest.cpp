/*
 * Runs event sequences through a pacer without sleeping and compares the waits it asks for with a
 * table. For each event the order is WaitBefore, then Waited if the wait was positive, then Sent,
 * so the time an event's animation takes is owed by a later event. The same sequences at fast pace
 * must give zeros throughout.
 */
#include "server/room/PhasePacer.hpp"

#include <gtest/gtest.h>

namespace yut::server {
namespace {

using namespace std::chrono_literals;
using Duration = PhasePacer::Duration;

PhaseChanged Phase(GamePhase state, int turn = 0) {
    PhaseChanged phase;
    phase.state = state;
    phase.turnIndex = turn;
    return phase;
}

UnitMoved Walk(std::size_t steps) {
    UnitMoved moved;
    for (std::size_t i = 0; i < steps; ++i) moved.path.push_back(static_cast<int>(i + 1));
    return moved;
}

// The waits a pacer asks for before each event of the sequence.
std::vector<Duration> Waits(Pace pace, const std::vector<GameEvent>& events) {
    PhasePacer pacer(pace);
    std::vector<Duration> waits;
    for (const auto& event : events) {
        const auto wait = pacer.WaitBefore(event);
        // Reports the wait as done before the event goes out; the last case of the table expects
        // the next phase to owe nothing more.
        if (wait > 0ms) pacer.Waited();
        waits.push_back(wait);
        pacer.Sent(event);
    }
    return waits;
}

TEST(PhasePacerTest, ThePhaseAfterAnEventWaitsForItsAnimation) {
    struct Case {
        const char* name;
        std::vector<GameEvent> events;
        std::vector<Duration> normal;
    };
    // The waits add up: four steps give 1000 ms, so 250 ms a step. Three steps are 750 ms of the
    // 1750 ms, which leaves 1000 ms for the catch, and two steps are 500 ms of the 2000 ms, which
    // leaves 1500 ms for the skill.
    const Case cases[] = {
        {"start: line-ups, the countdown, then the first throw phase",
         {GameStarted{}, Phase(GamePhase::Start), Phase(GamePhase::Throw)},
         {0ms, 0ms, 4500ms}},
        {"throw: the move phase and its options wait for the sticks",
         {ThrowResult{}, Phase(GamePhase::Move), MoveOptions{}},
         {0ms, 2500ms, 0ms}},
        {"a move of three steps that catches, then an extra throw",
         {Walk(3), Caught{}, Phase(GamePhase::Throw)},
         {0ms, 0ms, 1750ms}},
        {"a skill teleports: the teleport phase waits for the walk, the next phase for the teleport",
         {Walk(2), SkillActivated{}, Phase(GamePhase::Teleport), Teleported{}, Phase(GamePhase::Move)},
         {0ms, 0ms, 2000ms, 0ms, 1000ms}},
        {"the results wait for the last walk", {Walk(4), GameEnded{}}, {0ms, 1000ms}},
        {"two phases in a row: nothing owed twice",
         {ThrowResult{}, Phase(GamePhase::Throw), Phase(GamePhase::Throw)},
         {0ms, 2500ms, 0ms}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Waits(Pace::Normal, c.events), c.normal);
        EXPECT_EQ(Waits(Pace::Fast, c.events), std::vector<Duration>(c.events.size(), 0ms)) << "fast pace";
    }
}

}  // namespace
}  // namespace yut::server
