#include "Commands.hpp"

#include <iostream>

namespace yut::app {

void AddServerCommand(CLI::App& root, int& exitCode) {
    auto* cmd = root.add_subcommand("server", "not available in this build yet");
    cmd->callback([&exitCode] {
        std::cerr << "yut server: not available in this build yet\n";
        exitCode = 2;
    });
}

}  // namespace yut::app
