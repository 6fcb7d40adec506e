// `yut`: play a match, run the client module as a host would, run the reference server,
// issue a session token, or load-test a server. `yut --help` lists the subcommands.
#include "CommandLine.hpp"

namespace {
const auto mainStarted = std::chrono::steady_clock::now();
}

std::chrono::steady_clock::time_point yut::app::MainStarted() { return mainStarted; }

int main(int argc, char** argv) { return yut::app::RunCommandLine(argc, argv); }
