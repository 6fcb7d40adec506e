#pragma once
// Bot-only games played in-process at full speed, with the figures that tell whether the rules
// and the sticks behave: speed, length of a game, the throw results against their exact odds,
// and who wins. Two bot levels can meet head to head: the first plays team Cow in even matches
// and team Rat in odd ones, and each level's win rate (with its 95 % interval) and the time its
// move decisions take are reported.
//
//   SimulationStats s = RunSimulation({.matches = 10000, .seed = 7});
//   std::cout << FormatSimulation(s);
#include "server/bots/Bot.hpp"
#include "server/bots/BotLevel.hpp"
#include "server/rules/GameConfig.hpp"
#include "server/rules/StickThrow.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace yut::server {

struct SimulationOptions {
    int matches = 1000;
    uint64_t seed = 1;
    GameConfig game;
    Bot::Config bot;  // the gauge band of easy bots; the level comes from `levels`
    std::array<BotLevel, 2> levels{BotLevel::Easy, BotLevel::Easy};
    int threads = 1;                 // matches are shared out; the figures do not depend on it
    int maxActionsPerMatch = 20000;  // a match still running after this many actions is abandoned
};

// One of the two levels of a simulation.
struct LevelStats {
    BotLevel level = BotLevel::Easy;
    int wins = 0;
    int64_t throws = 0;
    int64_t decisions = 0;              // move decisions made
    std::vector<float> decisionMicros;  // the timed ones' times, sorted (searches: every one)
    double decisionSeconds = 0;         // all decisions' time, as the timed ones estimate it
};

struct SimulationStats {
    int matches = 0;
    int abandoned = 0;
    int threads = 1;
    double seconds = 0;
    double matchesPerSecond = 0;
    double cpuSeconds = 0;  // the simulation threads' own time, for the speed per core
    int64_t throws = 0;
    int64_t turns = 0;
    int64_t moves = 0;
    int64_t catches = 0;
    int64_t skills = 0;
    double meanThrows = 0;
    double meanTurns = 0;
    std::array<int64_t, 7> resultCounts{};  // by ResultSlot
    ResultOdds expected{};
    std::array<int, 2> winsBySide{};       // Cow, Rat
    std::array<int, 4> startsBySeat{};     // matches each seat started
    std::array<int, 4> starterSideWins{};  // of those, won by the starter's team
    double chiSquare = 0;                  // of resultCounts against expected, 6 degrees of freedom
    std::array<LevelStats, 2> levels;      // as in SimulationOptions::levels
};

SimulationStats RunSimulation(const SimulationOptions& options);
// The report `yut server --simulate` prints.
std::string FormatSimulation(const SimulationStats& stats);

// The 95 % Wilson interval of a share of `wins` in `n`.
struct Interval {
    double low = 0;
    double high = 0;
};
Interval WilsonInterval(int wins, int n);

}  // namespace yut::server
