#pragma once
// A bot that looks ahead: an expectimax over the sticks' odds. Its own team's moves (its own and,
// deeper, its partner's) take the best value, the other team's the worst, and a throw averages its
// seven results by their odds at the gauge's centre. The search deepens one throw at a time
// while its node budget lasts and keeps the choice of the deepest search it finished; a time
// budget bounds it as well. Positions are valued by PositionValue.
//
// It searches a blind copy of the game (Game::Blind): every throw it looks at is one it
// supposes, never one the seeded generator would give, so its choice depends only on what every
// seat can see.
//
//   SearchBot bot(SearchBot::LimitsFor(BotLevel::Strong));
//   SearchBot::Decision d = bot.ChooseMove(game);   // game in its Move phase
#include "server/bots/BotLevel.hpp"
#include "server/bots/MoveChoice.hpp"
#include "server/bots/PositionValue.hpp"
#include "server/rules/Game.hpp"

#include <chrono>
#include <cstdint>
#include <optional>

namespace yut::server {

class SearchBot {
public:
    struct Limits {
        int maxDepth = 1;           // throws looked ahead past the moves in hand
        int64_t nodeBudget = 2000;  // positions visited per decision, over all depths
        std::chrono::microseconds timeBudget{20000};
        double rareResult = 0;  // results less likely than this are not searched past
        PositionValue::Weights weights;
        bool winChance = false;  // value positions by the learned win chance, not by the step lead
    };
    struct Decision {
        std::optional<MoveChoice> choice;
        int depth = -1;  // the deepest search finished
        int64_t nodes = 0;
        double value = 0;
    };

    static Limits LimitsFor(BotLevel level);

    explicit SearchBot(Limits limits) : limits_(limits) {}

    // The move for the seat on turn of a game in its Move phase (no choice otherwise).
    Decision ChooseMove(const Game& game) const;

    const Limits& GetLimits() const { return limits_; }

private:
    Limits limits_;
};

}  // namespace yut::server
