/*
 * Plays a seat by splitting on Searches(): the easy level draws its gauge from the seeded random
 * source and ranks the legal moves by a score, while the other levels use the centre gauge and ask
 * the search. Act() reads the game's phase and makes one throw or one move through these choices.
 */
#include "server/bots/Bot.hpp"

#include <tuple>

namespace yut::server {

Bot::Bot(uint64_t seed) : Bot(seed, Config{}) {}

Bot::Bot(uint64_t seed, Config config) : config_(config), random_(seed), search_(SearchBot::LimitsFor(config.level)) {
    // Keeps the range ordered for Between and for the loop in GaugeWeights, which would otherwise
    // yield nothing.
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
    // Each thread keeps its list: the easy level decides on rooms' threads and simulations'.
    thread_local std::vector<MoveSummary> scratch;
    return PreferredMove(game, scratch);
}

std::optional<Bot::Choice> Bot::PreferredMove(const Game& game, std::vector<MoveSummary>& scratch) {
    game.LegalMoveSummaries(scratch);
    std::optional<Choice> best;
    // finish > catch (more units first) > carry > progress > the unit that ends furthest ahead.
    std::tuple<bool, int, bool, int, int> bestScore{};
    for (const auto& move : scratch) {
        // Tuples compare left to right, so catching two units with progress 1 beats catching one
        // with progress 5. Negating remaining makes fewer steps left score higher.
        const std::tuple<bool, int, bool, int, int> score{move.finishes, move.unitsCaught, move.carries, move.progress,
                                                          -move.remaining};
        // The strict comparison keeps the earliest listed move on a tie. Testing best first
        // matters because a plain move with progress 0 scores below the zeroed bestScore.
        if (!best || score > bestScore) {
            best = Choice{move.unitIndex, move.place};
            bestScore = score;
        }
    }
    return best;
}

std::optional<Bot::Choice> Bot::ChooseMove(const Game& game) const {
    if (Searches()) {
        // A search that returns no choice falls through to the fixed preference.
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
