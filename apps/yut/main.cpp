// `yut`: play a match, run the client module as a host would, run the reference server,
// issue a session token, or load-test a server. `yut --help` lists the subcommands.
#include "Commands.hpp"

int main(int argc, char** argv) {
    CLI::App app{"Yut Nori: a four-player networked match (client module and reference server)"};
    app.require_subcommand(1);
    int exitCode = 0;
    yut::app::AddPlayCommand(app, exitCode);
    yut::app::AddClientCommand(app, exitCode);
    yut::app::AddServerCommand(app, exitCode);
    yut::app::AddTokenCommand(app, exitCode);
    yut::app::AddLoadCommand(app, exitCode);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end with 0; every usage error ends with 2, as each --help says.
        const int status = app.exit(e);
        return status == 0 ? 0 : 2;
    }
    return exitCode;
}
