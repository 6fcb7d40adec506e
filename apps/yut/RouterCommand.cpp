// `yut router`: a stand-in for the host's matchmaker in front of a fleet of `yut server`s. It
// answers GET /seat?user=ID&name=NAME with the host, port and a session token of a ready server
// that has room (signed with the fleet's shared secret), sending seats in fours to one server.
#include "Commands.hpp"

#include "load/SeatRouter.hpp"
#include "server/session/SecretSource.hpp"

#include <pthread.h>

#include <cmath>
#include <csignal>
#include <iostream>
#include <optional>

namespace yut::app {
namespace {

// Holds the values as the command line gives them; RunRouter checks and converts them before a
// router exists. The port starts at -1 so that an option left out fails the range check, while 0
// stays valid.
struct RouterOptions {
    std::string host = "127.0.0.1";
    int port = -1;
    std::vector<std::string> servers;
    std::optional<std::string> secretFile;
    // Seconds, kept below the 5 that `yut server` waits by default, so the seats of a room stop
    // going to a server before its bots fill the room.
    double fillWait = 2;
    double pollSeconds = 0.25;
};

// Returns 2 for anything wrong in the options or the secret, before a thread or socket exists, and
// 1 for an exception from the running router.
int RunRouter(const RouterOptions& options) {
    if (options.port < 0 || options.port > 65535) {
        std::cerr << "yut router: --port PORT is required (0 to 65535)\n";
        return 2;
    }
    load::SeatRouterOptions router;
    router.host = options.host;
    router.port = static_cast<uint16_t>(options.port);
    // One bad entry refuses the whole list, so a typing error cannot quietly leave a server out of
    // the fleet.
    for (const auto& text : options.servers) {
        load::RoutedServer server;
        if (!load::ParseRoutedServer(text, server)) {
            std::cerr << "yut router: --servers entry '" << text << "' is not [HOST:]GAME_PORT/ADMIN_PORT\n";
            return 2;
        }
        router.servers.push_back(server);
    }
    if (router.servers.empty()) {
        std::cerr << "yut router: --servers names no server\n";
        return 2;
    }
    const auto secret = server::LoadSecret(options.secretFile);
    if (!secret.ok()) {
        std::cerr << "yut router: " << secret.error << "\n";
        return 2;
    }
    router.secret = secret.secret;
    // Fractions survive because the product is rounded, not cut: 2 becomes 2000 ms, and a poll
    // interval of 0.25 becomes 250 ms.
    router.fillWait = std::chrono::milliseconds(std::llround(options.fillWait * 1000));
    router.pollInterval = std::chrono::milliseconds(std::llround(options.pollSeconds * 1000));

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // New threads inherit this mask, so it is set before the router is built. With the signals
    // unblocked, their default action would end the process and Stop would not run.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    try {
        load::SeatRouter seatRouter(router);
        seatRouter.Start();
        // The port comes from the router, not the options, because with --port 0 it is known only
        // after Start. The endl flushes, so a script reading a pipe sees the line at once.
        std::cout << "yut router listening on " << options.host << ":" << seatRouter.Port() << " for "
                  << router.servers.size() << " server" << (router.servers.size() == 1 ? "" : "s") << std::endl;
        int received = 0;
        sigwait(&signals, &received);
        seatRouter.Stop();
    } catch (const std::exception& e) {
        std::cerr << "yut router: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

void AddRouterCommand(CLI::App& root, int& exitCode) {
    auto* cmd = root.add_subcommand("router", "Send players to the ready servers of a fleet (a matchmaker stand-in)");
    cmd->footer(
        "GET /seat?user=ID&name=NAME answers {\"host\", \"port\", \"token\"} of a ready server with room, or 503 with\n"
        "a reason; &failed=HOST:PORT marks a server the user could not log in on until it is ready again.\n"
        "Exit status: 0 stopped by SIGINT/SIGTERM; 1 the port cannot be listened on; 2 a bad option or no secret.");
    // The parser writes into this object and the callback reads it after this function has
    // returned, so the callback's copy of the pointer keeps it alive. The exit code is held by
    // reference and must outlive the parse.
    auto options = std::make_shared<RouterOptions>();
    cmd->add_option("--port", options->port, "HTTP port to listen on (0 picks a free one)");
    cmd->add_option("--host", options->host, "address to listen on")->capture_default_str();
    cmd->add_option("--servers", options->servers, "the fleet: [HOST:]GAME_PORT/ADMIN_PORT, one or more")
        ->required()
        ->delimiter(',');
    cmd->add_option("--secret-file", options->secretFile,
                    "file holding the fleet's token secret (default: the YUT_TOKEN_SECRET environment variable)");
    cmd->add_option("--fill-wait", options->fillWait,
                    "seconds the seats of one room go to the same server (keep it below the servers' --fill-wait)")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    cmd->add_option("--poll-seconds", options->pollSeconds, "interval of the readiness and rooms polls")
        ->check(CLI::Range(0.01, 60.0))
        ->capture_default_str();
    cmd->callback([options, &exitCode] { exitCode = RunRouter(*options); });
}

}  // namespace yut::app
