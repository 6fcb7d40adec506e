#pragma once
// The `yut` command line as a whole: parses the arguments, runs the subcommand they name and
// returns the process's exit status. main() only calls it, so that the command-line library is
// compiled once, with the subcommands, and not again for main.cpp.
#include <chrono>

namespace yut::app {

int RunCommandLine(int argc, char** argv);

// When main() began, for the startup timings.
std::chrono::steady_clock::time_point MainStarted();

}  // namespace yut::app
