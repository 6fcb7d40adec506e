// Bot-only matches played in-process, as `yut server --simulate` plays them, on one thread: the
// matches per second of the simulation thread's own time, for easy bots and, beside them, one
// easy team against a normal one. YUT_BENCH_CPU pins the process to one core.
#include "server/bots/Simulation.hpp"

#include <benchmark/benchmark.h>
#include <sched.h>

#include <cstdlib>

namespace {

using namespace yut::server;

void PinIfAsked() {
    if (const char* cpu = std::getenv("YUT_BENCH_CPU")) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(std::atoi(cpu), &set);
        sched_setaffinity(0, sizeof set, &set);
    }
}

void Simulate(benchmark::State& state, std::array<BotLevel, 2> levels) {
    PinIfAsked();
    SimulationOptions options;
    options.matches = static_cast<int>(state.range(0));
    options.levels = levels;
    int64_t matches = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        ++options.seed;
        const auto stats = RunSimulation(options);
        matches += stats.matches;
        cpuSeconds += stats.cpuSeconds;
    }
    state.counters["matches_per_core_s"] = cpuSeconds > 0 ? static_cast<double>(matches) / cpuSeconds : 0;
}

void BM_SimulateEasy(benchmark::State& state) { Simulate(state, {BotLevel::Easy, BotLevel::Easy}); }
void BM_SimulateEasyAgainstNormal(benchmark::State& state) { Simulate(state, {BotLevel::Easy, BotLevel::Normal}); }
BENCHMARK(BM_SimulateEasy)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimulateEasyAgainstNormal)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
