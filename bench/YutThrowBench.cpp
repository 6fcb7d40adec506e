// The throw, measured headless at the fixed step (every frame is one Step(0.02), one physics step).
//
// Part one, before the timed rows: 10,000 seeded throws of the four sticks of the game's stick
// table, each to a result drawn at random among all seven (NAK included). Each throw starts from a
// Reset, waits as a player would before the result comes back, throws, and steps frames until all
// four sticks lie still. It prints the share of throws that came to rest on the server's faces, the
// share of sticks (and of throws) that needed the turn-over settle, and the time from the throw to
// the last stick's rest, median and p99. The same run is repeated with the throw in the very frame
// after the Reset (before the corrective roll may act), the worst case.
//
// Part two, Google Benchmark rows:
//   EmptyFrame              a runtime with nothing in it (the baseline)
//   SticksAtRest            the stick table alone, all four sticks lying still
//   ... (controller rows follow in the file)
// Each reports its heap allocations per steady frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/pool/EffectPool.hpp"
#include "game/Yut.hpp"
#include "game/YutFaces.hpp"
#include "game/YutTable.hpp"
#include "support/AllocationCounter.hpp"

namespace {

using namespace engine;
using yut::Yut;
using yut::YutFaces;
using yut::YutResult;
using yut::YutTable;

constexpr double kStep = Runtime::kFixedDeltaTime;
constexpr double kGiveUp = 6.0;  // a throw still not over by then counts as never resting

void RegisterDust(Runtime& runtime) {
    runtime.services().Get<EffectPool>().Register(Yut::kDustEffect, [](Object&) {}, 0.6);
}

struct ThrowStats {
    int throws = 0;
    int rightFaces = 0;
    int neverRested = 0;
    int sticksSettled = 0;
    int throwsSettled = 0;
    std::vector<double> restTimes;

    double Percentile(double p) const {
        if (restTimes.empty()) return 0;
        std::vector<double> sorted = restTimes;
        std::sort(sorted.begin(), sorted.end());
        const auto at = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
        return sorted[std::min(at, sorted.size() - 1)];
    }
};

ThrowStats RunThrows(int count, std::uint32_t seed, double waitAfterReset) {
    Runtime runtime;
    Random::InitState(seed);
    RegisterDust(runtime);
    const YutTable table = YutTable::Build(runtime.activeScene());
    runtime.Step(kStep);
    std::mt19937 results(seed ^ 0x9e3779b9u);
    std::uniform_int_distribution<int> pick(-1, 5);

    ThrowStats stats;
    for (int n = 0; n < count; ++n) {
        const auto result = static_cast<YutResult>(pick(results));
        const YutFaces faces = YutFaces::For(result);
        for (Yut* y : table.yuts) y->Reset();
        for (double t = 0; t < waitAfterReset - 1e-9; t += kStep) runtime.Step(kStep);
        for (int i = 0; i < 4; ++i) table.yuts[i]->ThrowYut(faces.faces[i], faces.isFall[i]);
        double elapsed = 0;
        auto allAtRest = [&] {
            return std::all_of(table.yuts.begin(), table.yuts.end(), [](const Yut* y) { return y->IsAtRest(); });
        };
        while (!allAtRest() && elapsed < kGiveUp) {
            runtime.Step(kStep);
            elapsed += kStep;
        }
        ++stats.throws;
        if (!allAtRest()) {
            ++stats.neverRested;
            continue;
        }
        stats.restTimes.push_back(elapsed);
        bool right = true;
        int settled = 0;
        for (const Yut* y : table.yuts) {
            right = right && y->IsTargetFaceUp();
            settled += y->SettleCount() > 0 ? 1 : 0;
        }
        stats.rightFaces += right ? 1 : 0;
        stats.sticksSettled += settled;
        stats.throwsSettled += settled > 0 ? 1 : 0;
    }
    return stats;
}

void PrintThrows(const char* title, const ThrowStats& s) {
    const double throws = s.throws > 0 ? s.throws : 1;
    std::printf("%s\n", title);
    std::printf("  throws                      %d\n", s.throws);
    std::printf("  at rest on the server's faces  %.2f %%  (never at rest within %.0f s: %d)\n",
                100.0 * s.rightFaces / throws, kGiveUp, s.neverRested);
    std::printf("  sticks that needed the settle  %.2f %%  (throws with one: %.2f %%)\n",
                100.0 * s.sticksSettled / (4.0 * throws), 100.0 * s.throwsSettled / throws);
    std::printf("  time to rest, last stick    median %.2f s, p99 %.2f s, max %.2f s\n", s.Percentile(0.5),
                s.Percentile(0.99), s.Percentile(1.0));
}

void ReportAllocations(benchmark::State& state, std::size_t allocations, std::int64_t frames) {
    if (!support::AllocationCounter::Available()) return;
    state.counters["allocs/frame"] =
        benchmark::Counter(frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0);
}

void BM_EmptyFrame(benchmark::State& state) {
    Runtime runtime;
    for (int i = 0; i < 10; ++i) runtime.Step(kStep);
    std::size_t allocations = 0;
    for (auto _ : state) {
        support::AllocationCounter counter;
        runtime.Step(kStep);
        allocations += counter.Count();
    }
    ReportAllocations(state, allocations, state.iterations());
}
BENCHMARK(BM_EmptyFrame);

void BM_SticksAtRest(benchmark::State& state) {
    Runtime runtime;
    RegisterDust(runtime);
    YutTable::Build(runtime.activeScene());
    for (int i = 0; i < 10; ++i) runtime.Step(kStep);
    std::size_t allocations = 0;
    for (auto _ : state) {
        support::AllocationCounter counter;
        runtime.Step(kStep);
        allocations += counter.Count();
    }
    ReportAllocations(state, allocations, state.iterations());
}
BENCHMARK(BM_SticksAtRest);

}  // namespace

int main(int argc, char** argv) {
    int throws = 10000;
    if (const char* env = std::getenv("YUT_THROWS")) throws = std::max(1, std::atoi(env));
    PrintThrows("Throws, the result 1 s after the Reset (a player's hold and the server's answer):",
                RunThrows(throws, 20200125u, 1.0));
    PrintThrows("Throws in the frame after the Reset (no corrective roll for the first 0.5 s):",
                RunThrows(throws, 20200126u, 0.0));
    std::fflush(stdout);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
