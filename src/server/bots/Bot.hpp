#pragma once
// A seat played by the server, at one of three levels (BotLevel).
//
// Easy throws with a gauge drawn near the centre and picks a move by a fixed preference: finish,
// then catch, then carry, then the greatest progress (ties go to the most advanced unit, then the
// lowest unit index). Normal and strong throw at the gauge's centre, where a nak is least likely,
// and choose their moves by looking ahead (SearchBot). Deterministic for a seed.
//
//   Bot bot(seed, {.level = BotLevel::Strong});
//   ActionResult r = bot.Act(game);   // throws or moves for game.SeatOnTurn()
#include "server/bots/BotLevel.hpp"
#include "server/bots/MoveChoice.hpp"
#include "server/bots/SearchBot.hpp"
#include "server/rules/Game.hpp"

#include <optional>
#include <utility>
#include <vector>

namespace yut::server {

class Bot {
public:
    struct Config {
        int gaugeLow = 40;  // easy: gauges drawn uniformly from [gaugeLow, gaugeHigh]
        int gaugeHigh = 60;
        BotLevel level = BotLevel::Easy;
    };
    using Choice = MoveChoice;

    explicit Bot(uint64_t seed);
    Bot(uint64_t seed, Config config);

    BotLevel Level() const { return config_.level; }
    // Whether the level chooses its moves by a search (worth running off the room's thread).
    bool Searches() const { return config_.level != BotLevel::Easy; }
    const SearchBot& Searcher() const { return search_; }

    int ChooseGauge();
    // The move for the seat on turn of a game in its Move phase.
    std::optional<Choice> ChooseMove(const Game& game) const;
    // The fixed preference of the easy level.
    static std::optional<Choice> PreferredMove(const Game& game);
    // The same, listing the moves into the caller's `scratch` (no allocation once it has grown).
    static std::optional<Choice> PreferredMove(const Game& game, std::vector<MoveSummary>& scratch);
    // Plays the seat on turn's pending action (throw or move). Refused when the game is over
    // or not started.
    ActionResult Act(Game& game);

    // The gauges this bot throws with and their weights, for the expected result odds.
    std::vector<std::pair<int, double>> GaugeWeights() const;

private:
    Config config_;
    Random random_;
    SearchBot search_;
};

}  // namespace yut::server
