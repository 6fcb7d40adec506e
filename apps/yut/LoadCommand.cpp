// `yut load`: load-test a game server with real protocol clients. It mints session tokens with the
// server's secret, connects the given number of rooms of four clients to the one address it is
// given, has them play every turn, and prints the matches done, the errors and closed links, and
// the login and action-to-broadcast latencies. Every run is bounded in size and time.
#include "Commands.hpp"

#include "load/LoadTool.hpp"
#include "server/session/SecretSource.hpp"

#include <charconv>
#include <iostream>
#include <optional>

namespace yut::app {

namespace {

// Filled by the parser, then completed by RunLoadCommand, which writes the split address and the
// secret into `load`; that is why it takes the options by non-const reference.
struct Options {
    std::string server;
    std::string router;
    std::optional<std::string> secretFile;
    load::LoadOptions load;
};

// Splits at the last colon, so a bracketed IPv6 address keeps its own: "[::1]:7000" gives host
// "::1" and port 7000. On false, `host` may already have been overwritten while `port` is
// untouched, so callers must not use either.
bool SplitHostPort(const std::string& text, std::string& host, uint16_t& port) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    int value = 0;
    const char* begin = text.data() + colon + 1;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(begin, end, value);
    // Three refusals in one: from_chars reports an error for an empty or overflowing number, `at
    // != end` catches trailing text such as "7000x", and the range test catches "0", "-1" or
    // "70000". Only then does the narrowing to 16 bits keep the value.
    if (error != std::errc{} || at != end || value < 1 || value > 65535) return false;
    port = static_cast<uint16_t>(value);
    return true;
}

// Settles where to connect, lets the options check themselves, runs the load and judges the
// result. Status 2 is returned only before the run starts, 1 for a run that threw or fell short.
// When both addresses are given the router wins, and neither --server nor the secret is looked at.
int RunLoadCommand(Options& options) {
    if (!options.router.empty()) {
        std::string router = options.router;
        if (router.rfind("http://", 0) == 0) router = router.substr(7);
        while (!router.empty() && router.back() == '/') router.pop_back();
        if (!SplitHostPort(router, options.load.routerHost, options.load.routerPort)) {
            std::cerr << "yut load: --router '" << options.router << "' is not [http://]HOST:PORT\n";
            return 2;
        }
    } else if (options.server.empty()) {
        std::cerr << "yut load: --server HOST:PORT or --router URL is required\n";
        return 2;
    } else {
        if (!SplitHostPort(options.server, options.load.host, options.load.port)) {
            std::cerr << "yut load: --server '" << options.server << "' is not HOST:PORT with a port 1-65535\n";
            return 2;
        }
        // Needed only on the direct path, where this tool signs the tokens itself; with a router
        // they come from there.
        const auto secret = server::LoadSecret(options.secretFile);
        if (!secret.ok()) {
            std::cerr << "yut load: " << secret.error << "\n";
            return 2;
        }
        options.load.secret = secret.secret;
    }
    // Checked after the address and secret are filled in, so that the options are judged as a
    // whole; an empty string means no objection.
    if (const auto problem = options.load.Problem(); !problem.empty()) {
        std::cerr << "yut load: " << problem << "\n";
        return 2;
    }
    const auto& o = options.load;
    // SplitHostPort accepts no port below 1, so a router run always has a non-zero routerPort and
    // prints the router's address here. The endl flushes the line before the long run begins.
    std::cout << "yut load: "
              << (o.routerPort != 0 ? "router " + o.routerHost + ":" + std::to_string(o.routerPort)
                                    : o.host + ":" + std::to_string(o.port))
              << ", " << o.rooms << " rooms (" << o.Clients() << " clients), think " << o.thinkMs << " ms, ramp "
              << o.rampSeconds << " s, " << o.matches << " match" << (o.matches == 1 ? "" : "es") << " each, "
              << o.procs << " process" << (o.procs == 1 ? "" : "es") << std::endl;
    load::LoadResult result;
    try {
        // Progress goes to standard error, which leaves standard output to the summary line and
        // the report.
        result = load::RunLoad(o, [](const std::string& line) { std::cerr << line << std::endl; });
    } catch (const std::exception& e) {
        std::cerr << "yut load: " << e.what() << "\n";
        return 1;
    }
    std::cout << load::FormatResult(result, o.admit) << std::flush;
    // The report is printed either way; this decides the status alone. Besides no errors, closed
    // links or unfinished work, the totals must add up: 40 clients with 3 matches each need
    // seatsDone to be 120. The cast widens the client count before the multiplication. Without
    // extra connections asked for, `admitted` has to be 0.
    const bool clean = result.counts.errors == 0 && result.counts.closed == 0 && result.unfinished == 0 &&
                       static_cast<int64_t>(result.roomsDone.size()) >= 1 &&
                       result.counts.seatsDone == static_cast<int64_t>(o.Clients()) * o.matches &&
                       result.counts.admitted == o.admit;
    return clean ? 0 : 1;
}

}  // namespace

void AddLoadCommand(CLI::App& root, int& exitCode) {
    // Shared ownership is needed because parsing happens after this function has returned: the
    // options below are bound to fields of this object, and the callback's copy of the pointer
    // keeps it alive until then.
    auto options = std::make_shared<Options>();
    auto& o = options->load;
    auto* cmd = root.add_subcommand("load", "Load-test a game server with rooms of real protocol clients");
    cmd->footer(
        "Each client links with a token signed by the secret, plays every turn of its seat (a throw at a bot's\n"
        "gauge, a listed move), leaves after the results and starts its next match on a new connection. It only\n"
        "connects to --server. A progress line goes to standard error every second, the report to standard output.\n"
        "Exit status: 0 every match was played without an error or a closed link; 1 some were not (or the run\n"
        "failed); 2 a bad option or no secret.");
    // Neither this nor --router is marked required, since either one will do; RunLoadCommand
    // refuses a command line that has neither.
    cmd->add_option("--server", options->server, "HOST:PORT of the game server");
    cmd->add_option("--router", options->router,
                    "[http://]HOST:PORT of a seat router (yut router): every connection asks it where to play and "
                    "for its token, instead of --server and the secret");
    cmd->add_option("--secret-file", options->secretFile,
                    "file holding the server's token secret (default: the YUT_TOKEN_SECRET environment variable)");
    // A value outside the range is a parse error, so RunCommandLine returns 2 and the callback
    // never runs. The same holds for the other checked options.
    cmd->add_option("--rooms", o.rooms, "rooms of four clients")
        ->check(CLI::Range(1, load::LoadOptions::MAX_ROOMS))
        ->required();
    // capture_default_str reads the bound field as it stands now, so the help shows the defaults
    // set in LoadOptions without repeating them here.
    cmd->add_option("--think-ms", o.thinkMs, "milliseconds a client thinks before each action (± 20 %)")
        ->check(CLI::Range(0, 60000))
        ->capture_default_str();
    cmd->add_option("--ramp", o.rampSeconds, "seconds over which the clients connect")
        ->check(CLI::Range(0.0, load::LoadOptions::MAX_SECONDS))
        ->capture_default_str();
    cmd->add_option("--matches", o.matches, "matches each client plays, one after the other")
        ->check(CLI::Range(1, load::LoadOptions::MAX_MATCHES))
        ->capture_default_str();
    cmd->add_option("--procs", o.procs, "processes the clients are spread over")
        ->check(CLI::Range(1, load::LoadOptions::MAX_PROCS))
        ->capture_default_str();
    cmd->add_option("--threads", o.threads, "network threads per process")
        ->check(CLI::Range(1, 64))
        ->capture_default_str();
    cmd->add_flag("--busy-poll", o.busyPoll,
                  "network threads poll without sleeping, so the server does not pay for waking them on every "
                  "broadcast (for cores given to the tool alone)");
    cmd->add_option("--spin-us", o.spinMicros,
                    "microseconds a network thread polls after handling something before it sleeps: while a run is "
                    "busy, the server's sends then find it awake and wake nothing (0: sleep whenever idle)")
        ->check(CLI::Range(0, load::LoadOptions::MAX_SPIN_MICROS))
        ->capture_default_str();
    cmd->add_option("--admit", o.admit,
                    "once every room plays, open this many more connections that only link, and report their rate")
        ->check(CLI::Range(0, load::LoadOptions::MAX_ADMIT))
        ->capture_default_str();
    cmd->add_option("--max-seconds", o.maxSeconds, "stop after this long whatever is left")
        ->check(CLI::Range(1.0, load::LoadOptions::MAX_SECONDS))
        ->capture_default_str();
    cmd->add_option("--first-user-id", o.firstUserId, "user id of the first client; the others follow")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    cmd->add_option("--seed", o.seed, "seed of the clients' choices")->capture_default_str();
    // `exitCode` is captured by reference and must outlive the parse, as the local in
    // RunCommandLine does; `options` is captured by value to hold its share of the ownership.
    cmd->callback([options, &exitCode] { exitCode = RunLoadCommand(*options); });
}

}  // namespace yut::app
