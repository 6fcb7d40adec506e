// Speed of the rules engine: a whole bot-only game, beside the cost of just the throws such a
// game makes (the baseline: the sticks alone, about 45 per game).
#include "server/bots/Bot.hpp"
#include "server/rules/Game.hpp"
#include "server/rules/StickThrow.hpp"

#include <benchmark/benchmark.h>

namespace {

using namespace yut::server;

void BM_ThrowsOfAGame(benchmark::State& state) {
    GameConfig config;
    Random random(1);
    for (auto _ : state) {
        for (int i = 0; i < 45; ++i) benchmark::DoNotOptimize(ThrowSticks(random, config, 50));
    }
}
BENCHMARK(BM_ThrowsOfAGame);

void BM_BotGame(benchmark::State& state) {
    uint64_t seed = 0;
    int64_t actions = 0;
    for (auto _ : state) {
        Game game(GameConfig{}, ++seed);
        Bot bot(seed);
        game.Start();
        while (!game.IsOver()) {
            benchmark::DoNotOptimize(bot.Act(game));
            ++actions;
        }
    }
    state.counters["actions/game"] = benchmark::Counter(static_cast<double>(actions) / state.iterations());
}
BENCHMARK(BM_BotGame);

}  // namespace

BENCHMARK_MAIN();
