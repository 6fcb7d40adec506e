#include "server/bots/WinChance.hpp"

#include <cmath>

namespace yut::server {

WinChance::WinChance(const GameConfig& config, const Board& board, const PositionValue::Features& weights)
    : value_(config, board), weights_(weights) {}

double WinChance::OfMover(const PositionValue::Features& features) const {
    double logit = 0;
    for (std::size_t i = 0; i < features.size(); ++i) logit += weights_[i] * features[i];
    return 1 / (1 + std::exp(-logit));
}

double WinChance::Of(const Game& game, Team side, int rootTurn) const {
    if (game.IsOver()) return game.Winner() == side ? 1 : 0;
    // A throw still owed in the turn being decided, or in a turn with results banked, is an
    // extra one; a later turn's first throw is not.
    const bool extraThrow = game.TurnCount() == rootTurn || !game.Banked().empty();
    const double p = OfMover(value_.FeaturesOf(game, extraThrow));
    return TeamOf(game.SeatOnTurn()) == side ? p : 1 - p;
}

}  // namespace yut::server
