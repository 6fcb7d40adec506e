#include "server/bots/Bot.hpp"

#include <tuple>

namespace yut::server {

Bot::Bot(uint64_t seed) : Bot(seed, Config{}) {}

Bot::Bot(uint64_t seed, Config config) : config_(config), random_(seed), search_(SearchBot::LimitsFor(config.level)) {
    if (config_.gaugeHigh < config_.gaugeLow) std::swap(config_.gaugeLow, config_.gaugeHigh);
}

int Bot::ChooseGauge() {
    if (Searches()) return GameConfig{}.gaugeCentre;
    return random_.Between(config_.gaugeLow, config_.gaugeHigh);
}

std::vector<std::pair<int, double>> Bot::GaugeWeights() const {
    if (Searches()) return {{GameConfig{}.gaugeCentre, 1.0}};
    std::vector<std::pair<int, double>> weights;
    for (int g = config_.gaugeLow; g <= config_.gaugeHigh; ++g) weights.emplace_back(g, 1.0);
    return weights;
}

std::optional<Bot::Choice> Bot::PreferredMove(const Game& game) {
    const Board& board = game.BoardLayout();
    const int seat = game.SeatOnTurn();
    std::optional<Choice> best;
    // finish > catch (more units first) > carry > progress > the unit that ends furthest ahead.
    std::tuple<bool, int, bool, int, int> bestScore{};
    for (const auto& move : game.LegalMoves()) {
        for (int place : move.destinations) {
            const auto preview = game.Preview(seat, move.unitIndex, place);
            if (!preview) continue;
            const auto& after = preview->plan.after;
            const int remaining = preview->plan.finishes ? 0 : board.StepsToFinish(after.Station(), after.Previous());
            const std::tuple<bool, int, bool, int, int> score{preview->plan.finishes, preview->unitsCaught,
                                                              preview->carries, preview->progress, -remaining};
            if (!best || score > bestScore) {
                best = Choice{move.unitIndex, place};
                bestScore = score;
            }
        }
    }
    return best;
}

std::optional<Bot::Choice> Bot::ChooseMove(const Game& game) const {
    if (Searches()) {
        if (auto decision = search_.ChooseMove(game); decision.choice) return decision.choice;
    }
    return PreferredMove(game);
}

ActionResult Bot::Act(Game& game) {
    switch (game.Phase()) {
        case GamePhase::Throw:
            return game.Throw(game.SeatOnTurn(), Searches() ? game.Config().gaugeCentre : ChooseGauge());
        case GamePhase::Move: {
            const auto choice = ChooseMove(game);
            if (!choice) return ActionResult::Reject("no legal move");
            return game.Move(game.SeatOnTurn(), choice->unitIndex, choice->place);
        }
        default: return ActionResult::Reject(std::string("nothing to play in the ") + NameOf(game.Phase()) + " phase");
    }
}

}  // namespace yut::server
