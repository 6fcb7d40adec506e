// The server's capacity as `yut load` measures it, against the floor the kernel sets, all in one run
// because this machine is shared and noisy. Everything runs on loopback: an embedded server in a
// process of its own pinned to the server CPUs (YUT_BENCH_SERVER_CPUS, default 0,1; a one-thread
// server gets the first of them alone) and the load tool's processes on other cores
// (YUT_BENCH_LOAD_CPUS, default 2-7); each of the server's game threads has a server CPU of its own.
// Each figure is measured YUT_BENCH_REPEAT times (default 3).
//
// 1. The floor. A match costs the server a number of socket writes, counted by the server itself in
//    the saturated runs below (a burst of frames to one seat leaves in one write). One write of a
//    burst to a loopback socket whose reader waits for it costs the writing core a time measured
//    here: bursts of ~120 bytes from one core to four sockets read by four threads on the load
//    cores. floor = 1 / (writes per match × that cost): no server can serve more matches per second
//    and core than this.
// 2. Saturated: clients that act at once (think 0) on a one-thread and on a two-thread server:
//    matches/s (first start to last results), the server's CPU time per match, and the ratios to
//    the floor and of two threads to one.
// 3. Thinking players: rooms of four clients who think ~100 ms before each action, on two cores:
//    action-to-broadcast p50/p99/max, login p99/max, and whatever was lost.
// 4. Admission: a burst of connections that link while thinking rooms play, once.
// 5. `yut server --simulate`: bot matches per second and core at the easy level.
#include "load/LoadTool.hpp"
#include "server/GameServer.hpp"
#include "server/ServerLog.hpp"
#include "server/bots/Simulation.hpp"

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <asio.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using namespace yut;

constexpr const char* SECRET = "load benchmark secret, loopback only";

int EnvInt(const char* variable, int fallback) {
    const char* text = std::getenv(variable);
    return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
}

// "0,1" or "2-5,8" as a CPU set; `fallback` when unset.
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

// The first `count` CPUs of a set.
cpu_set_t FirstOf(const cpu_set_t& set, int count) {
    cpu_set_t out;
    CPU_ZERO(&out);
    for (int cpu = 0; cpu < CPU_SETSIZE && count > 0; ++cpu) {
        if (CPU_ISSET(cpu, &set)) {
            CPU_SET(cpu, &out);
            --count;
        }
    }
    return out;
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// What the server process tells when it stops.
struct ServerFigures {
    double writes = 0;
    double framesSent = 0;
    double matches = 0;
    double cpuSeconds = 0;  // every thread of the server process, from its start to its stop
};

// A game server in a child process pinned to `cpus`; stops when the parent closes the pipe, and
// then reports its figures.
class ServerProcess {
public:
    ServerProcess(int threads, const cpu_set_t& cpus) {
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(toChild[1]);
            close(fromChild[0]);
            sched_setaffinity(0, sizeof cpus, &cpus);
            server::ServerLog::SetConsoleEnabled(false);
            server::ServerConfig config;
            config.secret = SECRET;
            config.pace = server::Pace::Fast;
            config.threads = threads;
            config.fillWait = std::chrono::seconds(5);
            // Each game thread on a core of its own (YUT_BENCH_PIN=0 leaves them to the system).
            if (EnvInt("YUT_BENCH_PIN", 1) != 0) {
                for (int cpu = 0; cpu < CPU_SETSIZE && static_cast<int>(config.gameCpus.size()) < threads; ++cpu) {
                    if (CPU_ISSET(cpu, &cpus)) config.gameCpus.push_back(cpu);
                }
            }
            server::GameServer gameServer(config);
            gameServer.Start();
            const double cpuAtStart = ProcessCpuSeconds();
            const uint16_t port = gameServer.Port();
            if (write(fromChild[1], &port, sizeof port) != sizeof port) _exit(1);
            char byte;
            while (read(toChild[0], &byte, 1) > 0) {
            }
            const double cpu = ProcessCpuSeconds() - cpuAtStart;
            gameServer.Stop();
            const auto& m = gameServer.Metrics();
            const ServerFigures figures{static_cast<double>(m.writes.load()), static_cast<double>(m.framesSent.load()),
                                        static_cast<double>(m.matchesFinished.load()), cpu};
            if (write(fromChild[1], &figures, sizeof figures) != sizeof figures) _exit(1);
            _exit(0);
        }
        close(toChild[0]);
        close(fromChild[1]);
        stop_ = toChild[1];
        from_ = fromChild[0];
        if (read(from_, &port_, sizeof port_) != sizeof port_) port_ = 0;
    }
    ~ServerProcess() { Stop(); }
    uint16_t Port() const { return port_; }

    ServerFigures Stop() {
        if (stop_ >= 0) {
            close(std::exchange(stop_, -1));
            if (read(from_, &figures_, sizeof figures_) != sizeof figures_) figures_ = {};
            close(from_);
            int status = 0;
            if (pid_ > 0) waitpid(pid_, &status, 0);
        }
        return figures_;
    }

private:
    pid_t pid_ = -1;
    int stop_ = -1;
    int from_ = -1;
    uint16_t port_ = 0;
    ServerFigures figures_;
};

// The CPU time of the writing core for one ~120-byte write to a loopback socket whose reader waits
// for it (µs): bursts go round four sockets, as a room's broadcasts go round its seats.
double MicrosPerWakingWrite(const cpu_set_t& writerCpu, const cpu_set_t& readerCpus) {
    constexpr int SEATS = 4;
    constexpr int BURSTS = 25000;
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
    std::atomic<bool> done{false};
    std::vector<std::thread> readers;
    for (auto& client : clients) {
        readers.emplace_back([&client, &done, &readerCpus] {
            sched_setaffinity(0, sizeof readerCpus, &readerCpus);
            std::array<uint8_t, 65536> buffer;
            asio::error_code error;
            while (!done && !error) client.read_some(asio::buffer(buffer), error);
        });
    }
    double micros = 0;
    std::thread writer([&] {
        sched_setaffinity(0, sizeof writerCpu, &writerCpu);
        const std::vector<uint8_t> burst(BURST_BYTES, 7);
        for (int b = 0; b < BURSTS / 10; ++b) {  // warm-up
            for (auto& server : servers) asio::write(server, asio::buffer(burst));
        }
        const double began = ThreadCpuSeconds();
        for (int b = 0; b < BURSTS; ++b) {
            for (auto& server : servers) asio::write(server, asio::buffer(burst));
        }
        micros = (ThreadCpuSeconds() - began) * 1e6 / (SEATS * BURSTS);
    });
    writer.join();
    done = true;
    for (auto& server : servers) server.shutdown(asio::ip::tcp::socket::shutdown_both);
    for (auto& reader : readers) reader.join();
    return micros;
}

// The same write at the server's scale: round the `sockets` sockets of a saturated run, whose
// kernel state is then no longer in the caches, read by four threads that wait on them with epoll
// as the load processes do (µs of the writing core).
double MicrosPerWakingWriteAmong(int sockets, const cpu_set_t& writerCpu, const cpu_set_t& readerCpus) {
    constexpr int READERS = 4;
    constexpr std::size_t BURST_BYTES = 120;
    constexpr std::size_t READ_BYTES = 2048;
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
    std::vector<std::unique_ptr<asio::io_context>> readerIos;
    for (int i = 0; i < READERS; ++i) readerIos.push_back(std::make_unique<asio::io_context>(1));
    std::vector<asio::ip::tcp::socket> servers;
    std::vector<std::unique_ptr<asio::ip::tcp::socket>> clients;
    std::vector<std::vector<uint8_t>> buffers(static_cast<std::size_t>(sockets), std::vector<uint8_t>(READ_BYTES));
    for (int i = 0; i < sockets; ++i) {
        clients.push_back(std::make_unique<asio::ip::tcp::socket>(*readerIos[static_cast<std::size_t>(i % READERS)]));
        clients.back()->connect(acceptor.local_endpoint());
        servers.push_back(acceptor.accept());
        servers.back().set_option(asio::ip::tcp::no_delay(true));
    }
    std::function<void(std::size_t)> readMore = [&](std::size_t i) {
        clients[i]->async_read_some(asio::buffer(buffers[i]), [&, i](const asio::error_code& error, std::size_t) {
            if (!error) readMore(i);
        });
    };
    for (std::size_t i = 0; i < clients.size(); ++i) readMore(i);
    std::vector<std::thread> readers;
    for (auto& readerIo : readerIos) {
        readers.emplace_back([&readerIo, &readerCpus] {
            sched_setaffinity(0, sizeof readerCpus, &readerCpus);
            readerIo->run();
        });
    }
    double micros = 0;
    std::thread writer([&] {
        sched_setaffinity(0, sizeof writerCpu, &writerCpu);
        const std::vector<uint8_t> burst(BURST_BYTES, 7);
        const int rounds = std::max(4, 100000 / sockets);
        for (auto& server : servers) asio::write(server, asio::buffer(burst));  // warm-up
        const double began = ThreadCpuSeconds();
        for (int r = 0; r < rounds; ++r) {
            for (auto& server : servers) asio::write(server, asio::buffer(burst));
        }
        micros = (ThreadCpuSeconds() - began) * 1e6 / (static_cast<double>(rounds) * sockets);
    });
    writer.join();
    for (auto& server : servers) server.shutdown(asio::ip::tcp::socket::shutdown_both);
    for (auto& reader : readers) reader.join();
    return micros;
}

struct LoadFigures {
    load::LoadResult result;
    ServerFigures server;
    double matchesPerSecond = 0;
    bool ok = false;
};

// YUT_BENCH_BUSY_POLL=1: the load tool's threads poll rather than sleep, so the server under test
// does not pay for waking them. Only for a machine whose load cores nothing else wants: on a busy
// one the polling threads crowd out the rest.
bool BusyPoll() {
    const char* text = std::getenv("YUT_BENCH_BUSY_POLL");
    return text != nullptr && std::string_view(text) == "1";
}

// YUT_BENCH_SPIN_US (default 200): in the thinking and admission runs the load tool's threads poll this long after
// handling something before they sleep. Players on other machines never cost the server a wake-up of their process, and
// here, where they share the machine, thousands of sleeping clients would: while a run is busy its
// threads stay awake, and a quiet one still sleeps. 0 sleeps whenever idle.
int SpinMicros() { return BusyPoll() ? 0 : EnvInt("YUT_BENCH_SPIN_US", 200); }

// The saturated runs are set against a floor whose reader sleeps, so their clients sleep too
// (spinMicros 0); the thinking runs stand for players on other machines (SpinMicros()).
LoadFigures RunLoadOn(int threads, const cpu_set_t& serverCpus, const cpu_set_t& loadCpus, int rooms, int thinkMs,
                      int matches, int spinMicros, int admit = 0) {
    LoadFigures figures;
    ServerProcess server(threads, serverCpus);
    if (server.Port() == 0) return figures;
    cpu_set_t before;
    sched_getaffinity(0, sizeof before, &before);
    sched_setaffinity(0, sizeof loadCpus, &loadCpus);
    load::LoadOptions options;
    options.port = server.Port();
    options.secret = SECRET;
    options.rooms = rooms;
    options.thinkMs = thinkMs;
    options.matches = matches;
    options.admit = admit;
    options.rampSeconds = thinkMs > 0 ? 10 : 1;
    options.procs = std::max(1, std::min(CPU_COUNT(&loadCpus), rooms));
    options.busyPoll = BusyPoll();
    options.spinMicros = spinMicros;
    options.maxSeconds = 240;
    options.progress = false;
    figures.result = load::RunLoad(options, {});
    sched_setaffinity(0, sizeof before, &before);
    figures.server = server.Stop();
    const double span = figures.result.lastEnd - figures.result.firstStart;
    figures.matchesPerSecond = span > 0 ? static_cast<double>(figures.result.roomsDone.size()) / span : 0;
    figures.ok = true;
    return figures;
}

double Millis(uint64_t micros) { return static_cast<double>(micros) / 1000.0; }

double Lost(const load::LoadResult& r) { return static_cast<double>(r.counts.errors + r.counts.closed + r.unfinished); }

// With the scheduler's autogroups, a nice value counts only against the processes of the same
// session: the session's group gets the priority too, for as long as the bench runs.
class GroupPriority {
public:
    explicit GroupPriority(int nice) {
        std::FILE* file = std::fopen("/proc/self/autogroup", "r");
        if (file == nullptr) return;
        char name[128];
        if (std::fscanf(file, "%127s nice %d", name, &before_) == 2) known_ = true;
        std::fclose(file);
        raised_ = known_ && Write(nice);
    }
    ~GroupPriority() {
        if (raised_) Write(before_);
    }
    bool Raised() const { return raised_; }

private:
    static bool Write(int nice) {
        std::FILE* file = std::fopen("/proc/self/autogroup", "w");
        if (file == nullptr) return false;
        const bool ok = std::fprintf(file, "%d", nice) > 0;
        return std::fclose(file) == 0 && ok;
    }
    int before_ = 0;
    bool known_ = false;
    bool raised_ = false;
};

double Mean(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

std::string Load() {
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) < 0) return "unknown";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
    return text;
}

}  // namespace

int main() {
    const int repeat = std::max(1, EnvInt("YUT_BENCH_REPEAT", 3));
    const int saturatedRooms = EnvInt("YUT_BENCH_SATURATED_ROOMS", 1000);
    const int saturatedMatches = EnvInt("YUT_BENCH_SATURATED_MATCHES", 3);
    const int thinkingRooms = EnvInt("YUT_BENCH_THINKING_ROOMS", 4000);
    const cpu_set_t serverCpus = CpuSet("YUT_BENCH_SERVER_CPUS", "0,1");
    const cpu_set_t oneCore = FirstOf(serverCpus, 1);
    const cpu_set_t twoCores = FirstOf(serverCpus, 2);
    const cpu_set_t loadCpus = CpuSet("YUT_BENCH_LOAD_CPUS", "2-7");
    // YUT_BENCH_PARTS: any of "saturated", "thinking", "admission", "simulate" (default all).
    const char* partsText = std::getenv("YUT_BENCH_PARTS");
    const std::string parts =
        partsText != nullptr && *partsText != '\0' ? partsText : "saturated,thinking,admission,simulate";
    auto wanted = [&parts](const char* part) { return parts.find(part) != std::string::npos; };
    if (rlimit files{}; getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;  // Two descriptors for every socket pair of the floor at scale.
        setrlimit(RLIMIT_NOFILE, &files);
    }
    // Other work on a shared machine takes slices of the pinned cores: the bench asks for a higher
    // priority (YUT_BENCH_NICE, default -15; 0 keeps the inherited one), for its processes and for
    // its session's scheduling group, and goes on without it.
    const int nice = EnvInt("YUT_BENCH_NICE", -15);
    const bool raised = nice != 0 && setpriority(PRIO_PROCESS, 0, nice) == 0;
    const GroupPriority group(nice != 0 ? nice : 0);
    std::printf("load average before: %s; %d repetitions; nice %d (the session's scheduling group: %s)\n\n",
                Load().c_str(), repeat, raised ? nice : getpriority(PRIO_PROCESS, 0),
                group.Raised() ? "raised too" : "unchanged");

    std::vector<double> floors, oneRates, twoRates, oneRatios, twoRatios, scaling;
    for (int rep = 1; rep <= repeat && wanted("saturated"); ++rep) {
        const double microsPerWrite = MicrosPerWakingWrite(oneCore, loadCpus);
        const double microsAtScale = MicrosPerWakingWriteAmong(4 * saturatedRooms, oneCore, loadCpus);
        const LoadFigures one = RunLoadOn(1, oneCore, loadCpus, saturatedRooms, 0, saturatedMatches, 0);
        // Twice the matches, so that both runs last about as long and their ramp and last stragglers
        // weigh the same in each.
        const LoadFigures two = RunLoadOn(2, twoCores, loadCpus, saturatedRooms, 0, 2 * saturatedMatches, 0);
        if (!one.ok || !two.ok || one.server.matches <= 0 || two.server.matches <= 0) {
            std::printf("run %d: the server did not start or played no match\n", rep);
            return 1;
        }
        const double writesPerMatch = one.server.writes / one.server.matches;
        const double floor = 1e6 / (writesPerMatch * microsPerWrite);
        const double oneRatio = one.matchesPerSecond / floor;
        const double twoRatio = two.matchesPerSecond / (2 * floor);
        const double twoOverOne = two.matchesPerSecond / one.matchesPerSecond;
        const double floorAtScale = 1e6 / (writesPerMatch * microsAtScale);
        std::printf(
            "run %d (load %s)\n"
            "  floor: %.1f writes/match (counted by the server; %.1f frames/match) x %.2f us per waking write"
            " = %.0f matches/s per core\n"
            "  one thread, one core:  %.0f matches/s (%.0f matches, %.0f lost); server CPU %.0f us/match;"
            " %.2f of the floor\n"
            "  two threads, two cores: %.0f matches/s (%.0f matches, %.0f lost); server CPU %.0f us/match;"
            " %.2f of twice the floor; %.2f x one thread\n"
            "  the same write among %d sockets costs %.2f us: a floor of %.0f matches/s per core at that scale,"
            " of which one thread reaches %.2f\n",
            rep, Load().c_str(), writesPerMatch, one.server.framesSent / one.server.matches, microsPerWrite, floor,
            one.matchesPerSecond, static_cast<double>(one.result.roomsDone.size()), Lost(one.result),
            one.server.cpuSeconds * 1e6 / one.server.matches, oneRatio, two.matchesPerSecond,
            static_cast<double>(two.result.roomsDone.size()), Lost(two.result),
            two.server.cpuSeconds * 1e6 / two.server.matches, twoRatio, twoOverOne, 4 * saturatedRooms, microsAtScale,
            floorAtScale, one.matchesPerSecond / floorAtScale);
        std::fflush(stdout);
        floors.push_back(floor);
        oneRates.push_back(one.matchesPerSecond);
        twoRates.push_back(two.matchesPerSecond);
        oneRatios.push_back(oneRatio);
        twoRatios.push_back(twoRatio);
        scaling.push_back(twoOverOne);
    }
    if (wanted("saturated"))
        std::printf(
            "saturated, mean of %d: floor %.0f matches/s per core; one thread %.0f (%.2f of the floor, goal 0.85);"
            " two threads %.0f (%.2f x one thread, goal 1.85)\n\n",
            repeat, Mean(floors), Mean(oneRates), Mean(oneRatios), Mean(twoRates), Mean(scaling));

    if (wanted("thinking"))
        std::printf("the load tool's threads %s\n",
                    BusyPoll() ? "poll without sleeping"
                    : SpinMicros() > 0
                        ? ("poll " + std::to_string(SpinMicros()) + " us after each event, then sleep").c_str()
                        : "sleep between events");
    for (int rep = 1; rep <= repeat && wanted("thinking"); ++rep) {
        const LoadFigures thinking = RunLoadOn(2, twoCores, loadCpus, thinkingRooms, 100, 1, SpinMicros());
        if (!thinking.ok) {
            std::printf("thinking run %d: the server did not start\n", rep);
            return 1;
        }
        const auto& r = thinking.result;
        std::printf(
            "thinking run %d (load %s): %d rooms of four thinking 100 ms, two threads on two cores: %zu matches,"
            " %.0f lost (%lld errors, %lld closed by the server, %lld unfinished); action p50 %.2f ms, p99 %.2f ms "
            "(goal 5), max %.2f ms; login p99 %.1f ms, max %.1f ms"
            " (goal < 1000); server CPU %.2f cores\n"
            "  as the load tool's event loops handled it: action p50 %.2f ms, p99 %.2f ms, max %.2f ms; the answer"
            " waited in the socket for the loop p50 %.2f ms, p99 %.2f ms, max %.2f ms (%llu of %llu answers carried"
            " the kernel's receive stamp; the others are timed as the loop handled them)\n",
            rep, Load().c_str(), thinkingRooms, r.roomsDone.size(), Lost(r), static_cast<long long>(r.counts.errors),
            static_cast<long long>(r.counts.closed), static_cast<long long>(r.unfinished),
            Millis(r.action.Percentile(0.5)), Millis(r.action.Percentile(0.99)), Millis(r.action.Max()),
            Millis(r.login.Percentile(0.99)), Millis(r.login.Max()),
            r.seconds > 0 ? thinking.server.cpuSeconds / r.seconds : 0.0, Millis(r.actionHandled.Percentile(0.5)),
            Millis(r.actionHandled.Percentile(0.99)), Millis(r.actionHandled.Max()),
            Millis(r.loopDelay.Percentile(0.5)), Millis(r.loopDelay.Percentile(0.99)), Millis(r.loopDelay.Max()),
            static_cast<unsigned long long>(r.loopDelay.Count()), static_cast<unsigned long long>(r.action.Count()));
        std::fflush(stdout);
    }
    std::printf("\n");

    // Admission while rooms play: 5,000 extra connections opened at once into 1,000 thinking rooms.
    if (wanted("admission")) {
        const LoadFigures admission = RunLoadOn(2, twoCores, loadCpus, 1000, 100, 1, SpinMicros(), 5000);
        const auto& r = admission.result;
        std::printf(
            "admission (load %s): %lld of 5000 linked at %.0f per second while 1000 rooms play; login p99 %.1f ms,"
            " max %.1f ms; action p99 %.2f ms; %.0f lost\n\n",
            Load().c_str(), static_cast<long long>(r.counts.admitted),
            r.admitSeconds > 0 ? static_cast<double>(r.counts.admitted) / r.admitSeconds : 0.0,
            static_cast<double>(r.admitLogin.Percentile(0.99)) / 1000.0,
            static_cast<double>(r.admitLogin.Max()) / 1000.0, static_cast<double>(r.action.Percentile(0.99)) / 1000.0,
            Lost(r));
        std::fflush(stdout);
    }

    for (int rep = 1; rep <= repeat && wanted("simulate"); ++rep) {
        cpu_set_t before;
        sched_getaffinity(0, sizeof before, &before);
        sched_setaffinity(0, sizeof oneCore, &oneCore);
        server::SimulationOptions options;
        options.matches = 20000;
        const auto stats = server::RunSimulation(options);
        sched_setaffinity(0, sizeof before, &before);
        std::printf("simulate run %d (load %s): %d easy bot matches, %.0f matches/s per core (goal 50000)\n", rep,
                    Load().c_str(), stats.matches, stats.cpuSeconds > 0 ? stats.matches / stats.cpuSeconds : 0.0);
        std::fflush(stdout);
    }
    return 0;
}
