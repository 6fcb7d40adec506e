#pragma once
// Bot-only games played in-process at full speed, with the figures that tell whether the rules
// and the sticks behave: speed, length of a game, the throw results against their exact odds,
// and who wins.
//
//   SimulationStats s = RunSimulation({.matches = 10000, .seed = 7});
//   std::cout << FormatSimulation(s);
#include "server/bots/Bot.hpp"
#include "server/rules/GameConfig.hpp"
#include "server/rules/StickThrow.hpp"

#include <array>
#include <cstdint>
#include <string>

namespace yut::server {

struct SimulationOptions {
    int matches = 1000;
    uint64_t seed = 1;
    GameConfig game;
    Bot::Config bot;
    int maxActionsPerMatch = 20000;  // a match still running after this many actions is abandoned
};

struct SimulationStats {
    int matches = 0;
    int abandoned = 0;
    double seconds = 0;
    double matchesPerSecond = 0;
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
};

SimulationStats RunSimulation(const SimulationOptions& options);
// The report `yut server --simulate` prints.
std::string FormatSimulation(const SimulationStats& stats);

}  // namespace yut::server
