// `yut`: play a match, run the client module as a host would, run the reference server,
// issue a session token, or load-test a server. `yut --help` lists the subcommands.
#include "Commands.hpp"
#include "Presentation.hpp"

namespace {
const auto mainStarted = std::chrono::steady_clock::now();
}

std::chrono::steady_clock::time_point yut::app::MainStarted() { return mainStarted; }

int main(int argc, char** argv) {
    CLI::App app{"Yut Nori: a four-player networked match (client module and reference server)"};
    app.require_subcommand(1);
    int exitCode = 0;
    yut::app::AddPlayCommand(app, exitCode);
    yut::app::AddClientCommand(app, exitCode);
    yut::app::AddServerCommand(app, exitCode);
    yut::app::AddTokenCommand(app, exitCode);
    yut::app::AddReplayCommand(app, exitCode);
    yut::app::AddLoadCommand(app, exitCode);
    yut::app::AddRouterCommand(app, exitCode);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version print and succeed; every other command-line mistake is status 2.
        return app.exit(e) == 0 ? 0 : 2;
    }
    return exitCode;
}
