// `yut server`: run the reference game server until a drain ends it, or with --simulate play
// bot-only matches in-process and print their statistics.
//
// SIGTERM or SIGINT starts the drain (readiness 503, no new room, the running rooms play on); the
// process exits 0 once the last room has closed, or at --drain-seconds with the rooms left ended.
// A second signal ends at once.
#include "Commands.hpp"
#include "PlayersDbOption.hpp"

#include "server/GameServer.hpp"
#include "server/ServerLog.hpp"
#include "server/ServerMetrics.hpp"
#include "server/admin/AdminServer.hpp"
#include "server/admin/AgonesSdk.hpp"
#include "server/bots/Simulation.hpp"
#include "server/rules/ShippedRules.hpp"
#include "server/session/BanList.hpp"
#include "server/session/SecretSource.hpp"
#include "server/store/SqlitePlayerStore.hpp"

#include <pthread.h>
#include <sched.h>

#include <cmath>
#include <condition_variable>
#include <csignal>
#include <iostream>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

namespace yut::app {
namespace {

// Values as typed, shared by both modes: RunServer and RunSimulation each take the ones they need
// and convert them. A port of -1 means the option was not given, which is distinct from 0, a free
// port of the system's choice.
struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = -1;
    std::optional<std::string> secretFile;
    double fillWait = 5;
    std::string bots = "on";
    double throwSeconds = 10;
    double moveSeconds = 15;
    std::string pace = "normal";
    uint64_t seed = 0;
    int threads = 1;
    std::vector<int> cpus;  // The game threads' CPUs, one each in turn.
    std::optional<std::string> banFile;
    double requestBurst = 20;
    int maxConnections = 0;
    std::string logLevel = "info";
    // Stays 0 unless --simulate is given, and the parser refuses 0 as a typed value, so a value
    // above 0 alone selects the simulation.
    int64_t simulate = 0;
    int adminPort = -1;
    std::string adminHost = "127.0.0.1";
    int maxRooms = 0;
    double drainSeconds = 900;
    double healthSeconds = 5;
    // Bot strength.
    std::string botLevel = "normal";
    std::vector<std::string> botLevels;  // --simulate head to head: Cow's level, then Rat's
    std::string playersDb;
};

// ---- bot strength: --bot-level, and --bot-levels for a head-to-head simulation
void AddBotLevelOptions(CLI::App& cmd, ServerOptions& options) {
    // Both options share this check, so the level names that reach ParseBotLevel from the command
    // line are limited to these three words.
    const auto levels = CLI::IsMember({"easy", "normal", "strong"});
    cmd.add_option("--bot-level", options.botLevel,
                   "how well bots play: easy picks moves by a fixed preference, normal and strong look ahead")
        ->check(levels)
        ->capture_default_str();
    // The comma splits one argument into two values and expected(2) refuses other counts:
    // easy,strong gives index 0, team Cow, easy and index 1, team Rat, strong.
    cmd.add_option("--bot-levels", options.botLevels,
                   "with --simulate: A,B seats team Cow with level A and team Rat with level B, swapping the teams "
                   "every other match, and reports each level's win rate and decision times (--threads shares the "
                   "matches out)")
        ->delimiter(',')
        ->expected(2)
        ->check(levels);
}
// ---- end of bot strength

server::ServerConfig::Duration Seconds(double seconds) {
    // Durations are counted in thousandths of a second and rounded to the nearest: 2.5 becomes
    // 2500, and 0.0004 becomes 0.
    return server::ServerConfig::Duration(static_cast<int64_t>(std::llround(seconds * 1000.0)));
}

// Declared here because the command's callback names it before its definition in the second
// unnamed namespace below, which is the same namespace within one source file.
int RunSimulation(const ServerOptions& options);

// Drains the server until its last room closes or a second stop signal comes, whichever is first.
void DrainUntilDone(server::GameServer& gameServer, const sigset_t& signals) {
    // Shared: the server may call back after a second signal has ended the wait.
    struct State {
        // Guards the three flags below, which the server's callback, the watcher and the waiting
        // thread share.
        std::mutex mutex;
        std::condition_variable changed;
        bool drained = false;
        bool signalled = false;
        // Set once the wait is over. It tells the watcher that the signal it receives next is the
        // wake-up sent from here and not a second request to stop.
        bool done = false;
    };
    auto state = std::make_shared<State>();
    // The callback may run before the wait below begins, even inside this call: it leaves the flag
    // set, and the wait tests the flag before it sleeps.
    gameServer.Drain([state] {
        std::lock_guard lock(state->mutex);
        state->drained = true;
        state->changed.notify_all();
    });
    // The thread inherits the blocked stop signals, which sigwait needs. A signal that arrives
    // between the first sigwait and this one stays pending and is picked up here, so it is not
    // lost.
    std::thread watcher([state, &signals] {
        int again = 0;
        sigwait(&signals, &again);
        std::lock_guard lock(state->mutex);
        if (!state->done) {
            state->signalled = true;
            server::ServerLog::Warning("a second signal: stopping now");
        }
        state->changed.notify_all();
    });
    bool signalled = false;
    {
        std::unique_lock lock(state->mutex);
        // The condition is tested under the lock on each wake-up, so a spurious wake-up does not
        // end the drain.
        state->changed.wait(lock, [&] { return state->drained || state->signalled; });
        // Still under the lock taken for the wait, so the watcher sees either a drain in progress
        // or a finished one. Setting it after the wake-up signal would let the watcher log a
        // second signal that nobody sent.
        state->done = true;
        signalled = state->signalled;
    }
    // The watcher still waits for a signal unless one came: hand it one of its own.
    if (!signalled) pthread_kill(watcher.native_handle(), SIGTERM);
    // Joining is required on both paths: destroying a joinable thread terminates the process, and
    // the watcher uses the caller's signal set by reference.
    watcher.join();
}

// Checks come first and cost nothing to undo; then the signals are blocked, the store opened and
// the server started. Faults found before the start return 2, an exception from the running part
// returns 1, and a drained or stopped server returns 0.
int RunServer(const ServerOptions& options) {
    if (options.port < 0 || options.port > 65535) {
        // The value is repeated only when it was really typed wrong: -5 prints ", not -5", while
        // the default -1 prints just that the option is required.
        std::cerr << "yut server: --port PORT is required (0 to 65535)"
                  << (options.port < -1 || options.port > 65535 ? ", not " + std::to_string(options.port) : "") << "\n";
        return 2;
    }
    if (const auto fault = server::ShippedRulesFault()) {
        std::cerr << "yut server: the asset folder is damaged: " << *fault << "\n";
        return 2;
    }
    const auto secret = server::LoadSecret(options.secretFile);
    if (!secret.ok()) {
        std::cerr << "yut server: " << secret.error << "\n";
        return 2;
    }
    server::ServerConfig config;
    config.host = options.host;
    config.port = static_cast<uint16_t>(options.port);
    config.secret = secret.secret;
    config.fillWait = Seconds(options.fillWait);
    config.botsEnabled = options.bots == "on";
    config.throwTime = Seconds(options.throwSeconds);
    config.moveTime = Seconds(options.moveSeconds);
    config.pace = options.pace == "fast" ? server::Pace::Fast : server::Pace::Normal;
    config.seed = options.seed;
    config.threads = options.threads;
    config.gameCpus = options.cpus;
    config.requestBurst = options.requestBurst;
    config.maxConnections = options.maxConnections;
    config.maxRooms = options.maxRooms;
    config.drainTime = Seconds(options.drainSeconds);
    if (options.adminPort > 65535) {
        std::cerr << "yut server: --admin-port must be 0 to 65535, not " << options.adminPort << "\n";
        return 2;
    }
    // The fallback covers a name the parser does not know; the option's own check already limits
    // it to easy, normal and strong.
    config.botLevel = server::ParseBotLevel(options.botLevel).value_or(server::BotLevel::Normal);
    server::ServerLog::SetConsoleLevel(options.logLevel == "debug"     ? server::ServerLogLevel::Debug
                                       : options.logLevel == "warning" ? server::ServerLogLevel::Warning
                                                                       : server::ServerLogLevel::Info);
    // The list is read once, before the start, and its ids are handed over in the configuration.
    // It has its own try block so that a bad file exits with 2, the code for bad input, where the
    // later block would give 1.
    if (options.banFile) {
        try {
            const auto bans = server::BanList::Load(*options.banFile);
            config.bannedUsers = bans.Ids();
        } catch (const std::exception& e) {
            std::cerr << "yut server: " << e.what() << "\n";
            return 2;
        }
    }

    // Block the stop signals before the server's threads start, so only sigwait sees them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // After the block, so that the store's threads never take a stop signal. A refused store file
    // (corrupt, foreign, newer) is left as it is and nothing starts.
    auto players = OpenPlayersStore(options.playersDb, "yut server");
    if (!players) return 2;
    config.players = players;
    server::ServerLog::Info("players store: {}", options.playersDb);
    try {
        // Declared before the admin server, which is built on it, so that an exception destroys
        // the admin server first and the game server last.
        server::GameServer gameServer(config);
        gameServer.Start();
        std::optional<server::AdminServer> admin;
        if (options.adminPort >= 0) {
            // Built in place only when a port was given; the optional stays empty otherwise, and
            // the later uses test it.
            admin.emplace(gameServer,
                          server::AdminServer::Options{options.adminHost, static_cast<uint16_t>(options.adminPort)});
            admin->Start();
        }
        std::optional<server::AgonesSdk> sidecar;
        // The environment alone decides whether there is a sidecar. Without a port there, no
        // health calls are set up and --health-seconds has no effect.
        if (const auto sdkPort = server::AgonesSdk::PortFromEnvironment()) {
            server::AgonesSdk::Options sdk;
            sdk.port = *sdkPort;
            sdk.healthInterval = Seconds(options.healthSeconds);
            sidecar.emplace(sdk);
            // Comes after both Start calls, so the sidecar hears of readiness only when the game
            // port and any admin port have started. A failed start throws before this line.
            sidecar->Ready();
            server::ServerLog::Info("speaking to the sidecar on port {}", *sdkPort);
        }
        // Ports are asked from the running servers because an option of 0 leaves the choice to the
        // system. The line is flushed at its end, so a script can wait for it and read the port.
        std::cout << "yut server listening on " << config.host << ":" << gameServer.Port();
        if (admin) std::cout << ", admin port " << options.adminHost << ":" << admin->Port();
        std::cout << std::endl;

        int received = 0;
        // The main thread rests here for the life of the server. The signal was blocked earlier,
        // so one that came during the start is pending and returns from this call at once, leading
        // straight into the drain.
        sigwait(&signals, &received);
        server::ServerLog::Info("{}: draining (a second signal ends at once)",
                                received == SIGINT ? "SIGINT" : "SIGTERM");
        DrainUntilDone(gameServer, signals);
        // After a second signal, rooms may still be open when the drain wait returns; this call
        // comes after either outcome.
        gameServer.Stop();
        // Read after Stop, so the line below reports the totals of the whole run, and within the
        // try block, since this is a reference into the server.
        const auto& m = gameServer.Metrics();
        std::cout << "yut server stopped: " << m.matchesStarted << " matches started, " << m.matchesFinished
                  << " finished, " << m.matchesAbandoned << " abandoned; " << m.logins[server::LoginOutcome::Draining]
                  << " logins told no game can start while draining" << std::endl;
        // Stopped after the game server, so the admin port stays up through the whole drain and a
        // probe can read the 503 of /readyz. The sidecar is told last.
        if (admin) admin->Stop();
        if (sidecar) sidecar->Shutdown();
    } catch (const std::exception& e) {
        std::cerr << "yut server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

void AddServerCommand(CLI::App& root, int& exitCode) {
    auto* cmd = root.add_subcommand("server", "Run the reference game server (or simulate bot matches)");
    cmd->footer(
        "SIGTERM/SIGINT drains: readiness 503, no new room, the running rooms play to their end (at most\n"
        "--drain-seconds); a second signal stops at once.\n"
        "Exit status: 0 drained or stopped (or --simulate done); 1 the server could not start (an address\n"
        "cannot be listened on); 2 a bad option, secret, ban file or players store (a corrupt or foreign\n"
        "--players-db file is named with SQLite's message and left untouched).");
    // Parsed values land in this shared object, and the callback's copy of the pointer keeps it
    // alive after this function has returned.
    auto options = std::make_shared<ServerOptions>();
    // Not marked as required for the parser, because --simulate needs no port. RunServer makes the
    // check itself, and no default is shown since -1 is only a marker.
    cmd->add_option("--port", options->port, "TCP port to listen on (0 picks a free one)");
    cmd->add_option("--host", options->host, "address to listen on")->capture_default_str();
    cmd->add_option("--secret-file", options->secretFile,
                    "file holding the token secret (default: the YUT_TOKEN_SECRET environment variable)");
    cmd->add_option("--fill-wait", options->fillWait, "seconds a waiting player waits before bots fill the room")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    cmd->add_option("--bots", options->bots, "fill empty seats with bots")
        ->check(CLI::IsMember({"on", "off"}))
        ->capture_default_str();
    cmd->add_option("--throw-seconds", options->throwSeconds, "time limit of a throw phase")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    cmd->add_option("--move-seconds", options->moveSeconds, "time limit of a move phase")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    cmd->add_option("--pace", options->pace, "normal waits for the clients' animations; fast does not")
        ->check(CLI::IsMember({"normal", "fast"}))
        ->capture_default_str();
    cmd->add_option("--seed", options->seed, "seed of the dice and the seating (0: random)")->capture_default_str();
    cmd->add_option("--threads", options->threads, "worker threads")->check(CLI::Range(1, 256))->capture_default_str();
    // CPU_SETSIZE is the number of CPUs a cpu_set_t can describe, so the highest number accepted
    // is one less. The range does not prove that the machine has such a CPU.
    cmd->add_option("--cpus", options->cpus,
                    "CPUs the game threads run on, one each in turn (e.g. --cpus 0,1): a core of its own per thread")
        ->delimiter(',')
        ->check(CLI::Range(0, CPU_SETSIZE - 1));
    cmd->add_option("--ban-file", options->banFile, "file of banned user ids, one per line");
    cmd->add_option("--request-burst", options->requestBurst,
                    "requests a connection may send at once, refilled at this many per second; more close it (the "
                    "action the server asks for and a heartbeat a second are not counted)")
        ->check(CLI::Range(1.0, 100000.0))
        ->capture_default_str();
    cmd->add_option("--max-connections", options->maxConnections,
                    "connections open at once; more are told no game can start (20097) and closed (0: as many as the "
                    "open-file limit allows)")
        ->check(CLI::Range(0, 10'000'000))
        ->capture_default_str();
    cmd->add_option("--log-level", options->logLevel,
                    "lowest level logged: debug adds a line per connection opened, linked and closed")
        ->check(CLI::IsMember({"debug", "info", "warning"}))
        ->capture_default_str();
    cmd->add_option("--admin-port", options->adminPort,
                    "HTTP port of /healthz, /readyz and /metrics (0 picks a free one; default: none)");
    cmd->add_option("--admin-host", options->adminHost, "address of the admin port")->capture_default_str();
    cmd->add_option("--max-rooms", options->maxRooms, "rooms open at once before readiness says full (0: no limit)")
        ->check(CLI::Range(0, 10'000'000))
        ->capture_default_str();
    cmd->add_option("--drain-seconds", options->drainSeconds,
                    "after SIGTERM/SIGINT, how long the running rooms may play on before they end unfinished")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    cmd->add_option("--health-seconds", options->healthSeconds,
                    "interval of the health calls to the sidecar (when AGONES_SDK_HTTP_PORT is set)")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    cmd->add_option("--simulate", options->simulate, "play N bot-only matches in-process and print statistics")
        ->check(CLI::PositiveNumber);
    AddBotLevelOptions(*cmd, *options);
    AddPlayersDbOption(*cmd, options->playersDb);
    // The parser runs this once the options are read. A simulation takes precedence, and the
    // server's own options such as --port are then not looked at.
    cmd->callback(
        [options, &exitCode] { exitCode = options->simulate > 0 ? RunSimulation(*options) : RunServer(*options); });
}

namespace {

// Plays without a network: it needs no secret, opens no players store and leaves the stop signals
// unblocked, so Ctrl-C ends it by the default action.
int RunSimulation(const ServerOptions& options) {
    // The option is 64 bits wide and the simulation counts in int. With a 32-bit int, 3000000000
    // is refused here, where the cast below would change it to another number.
    if (options.simulate > std::numeric_limits<int>::max()) {
        std::cerr << "yut server: --simulate " << options.simulate << " is more matches than can be counted\n";
        return 2;
    }
    if (const auto fault = server::ShippedRulesFault()) {
        std::cerr << "yut server: the asset folder is damaged: " << *fault << "\n";
        return 2;
    }
    server::SimulationOptions simulation;
    simulation.matches = static_cast<int>(options.simulate);
    // The simulation gets seed 1 when none was given, so two plain runs start from the same seed.
    simulation.seed = options.seed == 0 ? 1 : options.seed;
    simulation.threads = options.threads;
    const auto level = server::ParseBotLevel(options.botLevel).value_or(server::BotLevel::Normal);
    simulation.levels = {level, level};
    // Both teams start at --bot-level and --bot-levels then replaces them by index: `--bot-level
    // easy` alone gives easy against easy, while `--bot-levels easy,strong` gives Cow easy and Rat
    // strong. The bound of 2 keeps the index inside the two levels.
    for (std::size_t i = 0; i < options.botLevels.size() && i < 2; ++i)
        simulation.levels[i] = server::ParseBotLevel(options.botLevels[i]).value_or(level);
    // The qualified name calls the simulation in the server library; without it the call would not
    // reach that function's namespace.
    std::cout << server::FormatSimulation(server::RunSimulation(simulation));
    return 0;
}

}  // namespace

}  // namespace yut::app
