// What the players store costs a match end, next to what the server spends on a whole match.
//
//   MatchEndWrite/file     one finished match handed to the store until it has committed it to a
//                          WAL file in a temporary folder (median and p99 as counters)
//   MatchEndWrite/memory   the same in ":memory:": the statements without the file (baseline)
//   ServerMatchCpu/store   the process CPU of one match served over loopback to a protocol client
//                          (fast pace, the client's seat played by 1 ms time-outs, three bots),
//                          with the store on a temporary file
//   ServerMatchCpu/none    the same without a store (baseline)
#include "server/GameServer.hpp"
#include "server/ServerLog.hpp"
#include "server/store/SqlitePlayerStore.hpp"
#include "support/ScriptedClient.hpp"
#include "support/TestServer.hpp"
#include "wire/Codes.hpp"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <future>

namespace {

using namespace yut::server;
using namespace std::chrono_literals;

std::string TempStore(const char* name) {
    const auto folder = std::filesystem::temp_directory_path() / ("yut-store-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto path = folder / name;
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
    return path.string();
}

void RemoveTempStores() {
    std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                ("yut-store-bench-" + std::to_string(::getpid())));
}

MatchRecord AMatch(int64_t roomId) {
    MatchRecord match;
    match.roomId = roomId;
    match.turns = 20;
    match.lengthMs = 60'000;
    for (int i = 0; i < 4; ++i) {
        auto& seat = match.seats[static_cast<std::size_t>(i)];
        seat.seat = i;
        // Two humans who come back (an update) and two new each match (an insert), like a fleet.
        seat.userId = i < 2 ? i + 1 : roomId * 4 + i;
        seat.name = "player " + std::to_string(seat.userId);
        seat.team = i % 2;
        seat.winner = i % 2 == 0;
        seat.rankPoint = seat.winner ? 20 : -10;
    }
    return match;
}

void Percentiles(benchmark::State& state, std::vector<double> micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

void BM_MatchEndWrite(benchmark::State& state, bool onFile) {
    StoreOptions options;
    options.path = onFile ? TempStore("write.db") : ":memory:";
    SqlitePlayerStore store(options);
    std::vector<double> micros;
    int64_t room = 1;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::promise<WriteOutcome> written;
        store.RecordMatch(AMatch(room++), [&](WriteOutcome outcome) { written.set_value(outcome); });
        if (written.get_future().get() != WriteOutcome::Written) state.SkipWithError("the store kept the result");
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        micros.push_back(took.count() * 1e6);
    }
    Percentiles(state, std::move(micros));
}
BENCHMARK_CAPTURE(BM_MatchEndWrite, file, true)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MatchEndWrite, memory, false)->UseManualTime()->Unit(benchmark::kMicrosecond);

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_ServerMatchCpu(benchmark::State& state, bool withStore) {
    ServerLog::SetConsoleEnabled(false);
    auto config = support::TestServer::FastConfig();
    config.throwTime = 1ms;
    config.moveTime = 1ms;
    config.threads = 1;
    if (withStore) {
        StoreOptions options;
        options.path = TempStore("server.db");
        config.players = std::make_shared<SqlitePlayerStore>(options);
    }
    support::TestServer server(config);
    const int32_t gameEnd = support::Code(Kestrane::Network::QuillmoorResponseCode::RESPONSE_CODE_EVENT_GAME_END);
    int64_t userId = 1;
    double cpu = 0;
    std::vector<double> cpuMicros;
    for (auto _ : state) {
        const double before = ProcessCpuSeconds();
        support::ScriptedClient client(server.Port());
        if (!support::Link(client, server.Token(userId++, "bench"))) state.SkipWithError("no link");
        if (!client.WaitFor(gameEnd, 60s)) state.SkipWithError("no results");
        const double used = ProcessCpuSeconds() - before;
        cpu += used;
        cpuMicros.push_back(used * 1e6);
    }
    state.counters["cpu_ms/match"] = benchmark::Counter(cpu * 1e3 / static_cast<double>(state.iterations()));
    std::sort(cpuMicros.begin(), cpuMicros.end());
    if (!cpuMicros.empty()) state.counters["cpu_median_ms"] = cpuMicros[cpuMicros.size() / 2] / 1e3;
}
BENCHMARK_CAPTURE(BM_ServerMatchCpu, store, true)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK_CAPTURE(BM_ServerMatchCpu, none, false)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RemoveTempStores();
    return 0;
}
