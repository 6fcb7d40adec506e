/*
 * Builds a root command that demands exactly one subcommand and hands each registration the same
 * exitCode by reference. The chosen subcommand's callback runs inside parse() and writes its
 * status there, so the variable is read only after parsing has returned.
 */
#include "CommandLine.hpp"

#include "Commands.hpp"

namespace yut::app {

int RunCommandLine(int argc, char** argv) {
    CLI::App app{"Yut Nori: a four-player networked match (client module and reference server)"};
    app.require_subcommand(1);
    int exitCode = 0;
    AddPlayCommand(app, exitCode);
    AddClientCommand(app, exitCode);
    AddServerCommand(app, exitCode);
    AddTokenCommand(app, exitCode);
    AddReplayCommand(app, exitCode);
    AddLoadCommand(app, exitCode);
    AddRouterCommand(app, exitCode);
    AddPlayersCommand(app, exitCode);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version print and succeed; every other command-line mistake is status 2.
        return app.exit(e) == 0 ? 0 : 2;
    }
    return exitCode;
}

}  // namespace yut::app
