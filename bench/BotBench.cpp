// A bot's move decision at each level on one core, over the move phases of real matches (a
// thousand of them, from seeded games between normal bots), beside the fixed preference of the
// easy level as the baseline. Each benchmark reports the decision's median, p99 and maximum.
// YUT_BENCH_CPU pins the process to one core.
#include "server/bots/Bot.hpp"
#include "server/bots/SearchBot.hpp"
#include "server/rules/Game.hpp"

#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

using namespace yut::server;

const std::vector<Game>& MovePositions() {
    static const std::vector<Game> positions = [] {
        std::vector<Game> found;
        for (uint64_t seed = 1; found.size() < 1000; ++seed) {
            Game game(GameConfig{}, seed);
            Bot bot(seed, {.level = BotLevel::Normal});
            game.Start();
            while (!game.IsOver() && found.size() < 1000) {
                if (game.Phase() == GamePhase::Move) found.push_back(game);
                bot.Act(game);
            }
        }
        return found;
    }();
    return positions;
}

void Decide(benchmark::State& state, BotLevel level) {
    if (const char* cpu = std::getenv("YUT_BENCH_CPU")) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(std::atoi(cpu), &set);
        sched_setaffinity(0, sizeof set, &set);
    }
    const auto& positions = MovePositions();
    const Bot bot(1, {.level = level});
    std::vector<double> micros;
    std::size_t next = 0;
    for (auto _ : state) {
        const Game& game = positions[next++ % positions.size()];
        const auto began = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(bot.ChooseMove(game));
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - began).count());
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) {
        return micros[std::min(micros.size() - 1, static_cast<std::size_t>(q * micros.size()))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

void BM_DecisionEasy(benchmark::State& state) { Decide(state, BotLevel::Easy); }
void BM_DecisionNormal(benchmark::State& state) { Decide(state, BotLevel::Normal); }
void BM_DecisionStrong(benchmark::State& state) { Decide(state, BotLevel::Strong); }
// Every position at least twice, so the tail is the positions' own.
BENCHMARK(BM_DecisionEasy)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecisionNormal)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecisionStrong)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
