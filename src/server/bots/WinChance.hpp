#pragma once
// The chance that a team wins from a position: a logistic model over PositionValue's features,
// whose weights were fitted to the outcomes of bot matches (tools/train_win_chance.cpp writes
// WinChanceWeights.cpp). It sees the position from the team of the seat on turn, so a lead
// counts for more when that team throws next.
//
//   WinChance chance(game.Config(), game.BoardLayout());
//   double p = chance.Of(game, Team::Cow, game.TurnCount());   // 0..1
#include "server/bots/PositionValue.hpp"

namespace yut::server {

// The fitted weights, in the order of PositionValue::Features.
extern const PositionValue::Features WIN_CHANCE_WEIGHTS;

class WinChance {
public:
    WinChance(const GameConfig& config, const Board& board,
              const PositionValue::Features& weights = WIN_CHANCE_WEIGHTS);

    // The chance that `side` wins; `rootTurn` is the TurnCount() of the turn being decided, as
    // for PositionValue::Of.
    double Of(const Game& game, Team side, int rootTurn) const;
    // The chance that the team of the seat on turn wins, from its features.
    double OfMover(const PositionValue::Features& features) const;

    const PositionValue& Value() const { return value_; }

private:
    PositionValue value_;
    PositionValue::Features weights_;
};

}  // namespace yut::server
