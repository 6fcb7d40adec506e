// `yut server`: run the reference game server until interrupted, or with --simulate play bot-only
// matches in-process and print their statistics.
#include "Commands.hpp"

#include "server/GameServer.hpp"
#include "server/ServerLog.hpp"
#include "server/bots/Simulation.hpp"
#include "server/session/BanList.hpp"
#include "server/session/SecretSource.hpp"

#include <cmath>
#include <csignal>
#include <iostream>
#include <limits>
#include <optional>

namespace yut::app {
namespace {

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
    std::optional<std::string> banFile;
    double requestBurst = 20;
    int maxConnections = 0;
    std::string logLevel = "info";
    int64_t simulate = 0;
    // Bot strength.
    std::string botLevel = "normal";
    std::vector<std::string> botLevels;  // --simulate head to head: Cow's level, then Rat's
};

// ---- bot strength: --bot-level, and --bot-levels for a head-to-head simulation
void AddBotLevelOptions(CLI::App& cmd, ServerOptions& options) {
    const auto levels = CLI::IsMember({"easy", "normal", "strong"});
    cmd.add_option("--bot-level", options.botLevel,
                   "how well bots play: easy picks moves by a fixed preference, normal and strong look ahead")
        ->check(levels)
        ->capture_default_str();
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
    return server::ServerConfig::Duration(static_cast<int64_t>(std::llround(seconds * 1000.0)));
}

int RunSimulation(const ServerOptions& options);

int RunServer(const ServerOptions& options) {
    if (options.port < 0 || options.port > 65535) {
        std::cerr << "yut server: --port PORT is required (0 to 65535)"
                  << (options.port < -1 || options.port > 65535 ? ", not " + std::to_string(options.port) : "") << "\n";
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
    config.requestBurst = options.requestBurst;
    config.maxConnections = options.maxConnections;
    config.botLevel = server::ParseBotLevel(options.botLevel).value_or(server::BotLevel::Normal);
    server::ServerLog::SetConsoleLevel(options.logLevel == "debug"     ? server::ServerLogLevel::Debug
                                       : options.logLevel == "warning" ? server::ServerLogLevel::Warning
                                                                       : server::ServerLogLevel::Info);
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
    try {
        server::GameServer gameServer(config);
        gameServer.Start();
        std::cout << "yut server listening on " << config.host << ":" << gameServer.Port() << std::endl;
        int received = 0;
        sigwait(&signals, &received);
        gameServer.Stop();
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
        "Exit status: 0 stopped by SIGINT/SIGTERM (or --simulate done); 1 the server could not start (the\n"
        "address cannot be listened on); 2 a bad option, secret or ban file.");
    auto options = std::make_shared<ServerOptions>();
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
    cmd->add_option("--simulate", options->simulate, "play N bot-only matches in-process and print statistics")
        ->check(CLI::PositiveNumber);
    AddBotLevelOptions(*cmd, *options);
    cmd->callback(
        [options, &exitCode] { exitCode = options->simulate > 0 ? RunSimulation(*options) : RunServer(*options); });
}

namespace {

int RunSimulation(const ServerOptions& options) {
    if (options.simulate > std::numeric_limits<int>::max()) {
        std::cerr << "yut server: --simulate " << options.simulate << " is more matches than can be counted\n";
        return 2;
    }
    server::SimulationOptions simulation;
    simulation.matches = static_cast<int>(options.simulate);
    simulation.seed = options.seed == 0 ? 1 : options.seed;
    simulation.threads = options.threads;
    const auto level = server::ParseBotLevel(options.botLevel).value_or(server::BotLevel::Normal);
    simulation.levels = {level, level};
    for (std::size_t i = 0; i < options.botLevels.size() && i < 2; ++i)
        simulation.levels[i] = server::ParseBotLevel(options.botLevels[i]).value_or(level);
    std::cout << server::FormatSimulation(server::RunSimulation(simulation));
    return 0;
}

}  // namespace

}  // namespace yut::app
