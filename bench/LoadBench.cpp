// The server's capacity as `yut load` measures it: an embedded server in a process of its own,
// pinned to two cores (YUT_BENCH_SERVER_CPUS, default 0,1), and the load tool's processes on other
// cores (YUT_BENCH_LOAD_CPUS, default 2-5), everything on loopback. Beside it, in the same run, the
// baseline: `yut server --simulate`, the rules engine alone on one core.
//
// Figures per run: matches/s (first start to last end), action-to-broadcast latency p50/p99/max,
// login p99/max, and for the admission run the new connections linked per second while the rooms play.
//
// A second baseline is the floor the kernel sets: the writes of one match (about 400 bursts of
// ~120 bytes, a hundred to each of four loopback sockets whose readers wait for them), made from
// one server core. No server can serve more matches per second and core than this allows.
#include "load/LoadTool.hpp"
#include "server/GameServer.hpp"
#include "server/ServerLog.hpp"
#include "server/bots/Simulation.hpp"

#include <benchmark/benchmark.h>

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <asio.hpp>

#include <atomic>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace yut;

constexpr const char* SECRET = "load benchmark secret, loopback only";

// "0,1" or "2-5,8" as a CPU set; `fallback` when unset or unreadable.
cpu_set_t CpuSet(const char* variable, const char* fallback) {
    const char* text = std::getenv(variable);
    std::stringstream in(text != nullptr && *text != '\0' ? text : fallback);
    cpu_set_t set;
    CPU_ZERO(&set);
    std::string part;
    while (std::getline(in, part, ',')) {
        const auto dash = part.find('-');
        const int first = std::atoi(part.substr(0, dash).c_str());
        const int last = dash == std::string::npos ? first : std::atoi(part.substr(dash + 1).c_str());
        for (int cpu = first; cpu <= last && cpu < CPU_SETSIZE; ++cpu) CPU_SET(cpu, &set);
    }
    return set;
}

// A game server in a child process pinned to the server CPUs; stops when the parent closes the pipe.
class ServerProcess {
public:
    ServerProcess() {
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(toChild[1]);
            close(fromChild[0]);
            const cpu_set_t cpus = CpuSet("YUT_BENCH_SERVER_CPUS", "0,1");
            sched_setaffinity(0, sizeof cpus, &cpus);
            server::ServerLog::SetConsoleEnabled(false);
            server::ServerConfig config;
            config.secret = SECRET;
            config.pace = server::Pace::Fast;
            config.threads = 2;
            config.fillWait = std::chrono::seconds(5);
            server::GameServer gameServer(config);
            gameServer.Start();
            const uint16_t port = gameServer.Port();
            if (write(fromChild[1], &port, sizeof port) != sizeof port) _exit(1);
            char byte;
            while (read(toChild[0], &byte, 1) > 0) {
            }
            gameServer.Stop();
            _exit(0);
        }
        close(toChild[0]);
        close(fromChild[1]);
        stop_ = toChild[1];
        if (read(fromChild[0], &port_, sizeof port_) != sizeof port_) port_ = 0;
        close(fromChild[0]);
    }
    ~ServerProcess() {
        if (stop_ >= 0) close(stop_);
        int status = 0;
        if (pid_ > 0) waitpid(pid_, &status, 0);
    }
    uint16_t Port() const { return port_; }

private:
    pid_t pid_ = -1;
    int stop_ = -1;
    uint16_t port_ = 0;
};

void BM_SimulateBaseline(benchmark::State& state) {
    double perSecond = 0;
    for (auto _ : state) {
        server::SimulationOptions options;
        options.matches = 20000;
        perSecond = server::RunSimulation(options).matchesPerSecond;
    }
    state.counters["matches/s"] = perSecond;
}
BENCHMARK(BM_SimulateBaseline)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_LoopbackWritesOfOneMatch(benchmark::State& state) {
    constexpr int SEATS = 4;
    constexpr int BURSTS_PER_SEAT = 100;
    constexpr std::size_t BURST_BYTES = 120;
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
    std::vector<asio::ip::tcp::socket> servers;
    std::vector<asio::ip::tcp::socket> clients;
    for (int i = 0; i < SEATS; ++i) {
        clients.emplace_back(io).connect(acceptor.local_endpoint());
        servers.push_back(acceptor.accept());
        servers.back().set_option(asio::ip::tcp::no_delay(true));
    }
    const cpu_set_t loadCpus = CpuSet("YUT_BENCH_LOAD_CPUS", "2-5");
    const cpu_set_t serverCpus = CpuSet("YUT_BENCH_SERVER_CPUS", "0,1");
    std::atomic<bool> done{false};
    std::vector<std::thread> readers;
    for (auto& client : clients) {
        readers.emplace_back([&client, &done, &loadCpus] {
            sched_setaffinity(0, sizeof loadCpus, &loadCpus);
            std::array<uint8_t, 65536> buffer;
            asio::error_code error;
            while (!done && !error) client.read_some(asio::buffer(buffer), error);
        });
    }
    sched_setaffinity(0, sizeof serverCpus, &serverCpus);
    const std::vector<uint8_t> burst(BURST_BYTES, 7);
    for (auto _ : state) {
        for (int b = 0; b < BURSTS_PER_SEAT; ++b) {
            for (auto& server : servers) asio::write(server, asio::buffer(burst));
        }
    }
    done = true;
    for (auto& server : servers) server.shutdown(asio::ip::tcp::socket::shutdown_both);
    for (auto& reader : readers) reader.join();
    state.counters["writes/match"] = SEATS * BURSTS_PER_SEAT;
    state.counters["us/write"] =
        benchmark::Counter(static_cast<double>(SEATS * BURSTS_PER_SEAT) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoopbackWritesOfOneMatch)->Unit(benchmark::kMillisecond)->UseRealTime();

// rooms, think ms, admission burst
void BM_LoadAgainstTwoCores(benchmark::State& state) {
    const cpu_set_t loadCpus = CpuSet("YUT_BENCH_LOAD_CPUS", "2-5");
    load::LoadResult result;
    for (auto _ : state) {
        ServerProcess server;
        if (server.Port() == 0) {
            state.SkipWithError("the server process did not start");
            return;
        }
        sched_setaffinity(0, sizeof loadCpus, &loadCpus);
        load::LoadOptions options;
        options.port = server.Port();
        options.secret = SECRET;
        options.rooms = static_cast<int>(state.range(0));
        options.thinkMs = static_cast<int>(state.range(1));
        options.admit = static_cast<int>(state.range(2));
        options.rampSeconds = options.thinkMs > 0 ? 10 : 2;
        options.procs = std::max(1, std::min(CPU_COUNT(&loadCpus), options.rooms));
        options.maxSeconds = 180;
        options.progress = false;
        result = load::RunLoad(options, {});
    }
    const double span = result.lastEnd - result.firstStart;
    state.counters["matches"] = static_cast<double>(result.roomsDone.size());
    state.counters["matches/s"] = span > 0 ? static_cast<double>(result.roomsDone.size()) / span : 0;
    state.counters["act_p50_ms"] = static_cast<double>(result.action.Percentile(0.5)) / 1000.0;
    state.counters["act_p99_ms"] = static_cast<double>(result.action.Percentile(0.99)) / 1000.0;
    state.counters["act_max_ms"] = static_cast<double>(result.action.Max()) / 1000.0;
    state.counters["login_p99_ms"] = static_cast<double>(result.login.Percentile(0.99)) / 1000.0;
    state.counters["login_max_ms"] = static_cast<double>(result.login.Max()) / 1000.0;
    state.counters["errors+closed"] =
        static_cast<double>(result.counts.errors + result.counts.closed + result.unfinished);
    if (state.range(2) > 0 && result.admitSeconds > 0) {
        state.counters["admitted/s"] = static_cast<double>(result.counts.admitted) / result.admitSeconds;
    }
}
BENCHMARK(BM_LoadAgainstTwoCores)
    ->ArgNames({"rooms", "think_ms", "admit"})
    ->Args({1000, 0, 0})
    ->Args({100, 100, 0})
    ->Args({1000, 100, 0})
    ->Args({2000, 100, 0})
    ->Args({1000, 100, 5000})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
