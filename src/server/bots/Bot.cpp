#include "server/bots/Bot.hpp"

namespace yut::server {

Bot::Bot(uint64_t seed) : Bot(seed, Config{}) {}
Bot::Bot(uint64_t seed, Config config) : config_(config), random_(seed) {}
int Bot::ChooseGauge() { return random_.Between(config_.gaugeLow, config_.gaugeHigh); }
std::optional<Bot::Choice> Bot::ChooseMove(const Game&) const { return std::nullopt; }
ActionResult Bot::Act(Game&) { return ActionResult::Reject("not implemented yet"); }
std::vector<std::pair<int, double>> Bot::GaugeWeights() const {
    std::vector<std::pair<int, double>> w;
    for (int g = config_.gaugeLow; g <= config_.gaugeHigh; ++g) w.emplace_back(g, 1.0);
    return w;
}

}  // namespace yut::server
