#pragma once
// A seat played by the server: it throws with a gauge drawn near the centre and picks a move by
// a fixed preference: finish, then catch, then carry, then the greatest progress (ties go to the
// most advanced unit, then the lowest unit index). Deterministic for a seed.
//
//   Bot bot(seed);
//   ActionResult r = bot.Act(game);   // throws or moves for game.SeatOnTurn()
#include "server/rules/Game.hpp"

#include <optional>
#include <utility>
#include <vector>

namespace yut::server {

class Bot {
public:
    struct Config {
        int gaugeLow = 40;  // gauges drawn uniformly from [gaugeLow, gaugeHigh]
        int gaugeHigh = 60;
    };
    struct Choice {
        int unitIndex = 0;
        int place = 0;
    };

    explicit Bot(uint64_t seed);
    Bot(uint64_t seed, Config config);

    int ChooseGauge();
    // The move for the seat on turn of a game in its Move phase.
    std::optional<Choice> ChooseMove(const Game& game) const;
    // Plays the seat on turn's pending action (throw or move). Refused when the game is over
    // or not started.
    ActionResult Act(Game& game);

    // The gauges this bot throws with and their weights, for the expected result odds.
    std::vector<std::pair<int, double>> GaugeWeights() const;

private:
    Config config_;
    Random random_;
};

}  // namespace yut::server
