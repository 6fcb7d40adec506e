#include "Commands.hpp"

#include <iostream>

namespace yut::app {

void AddTokenCommand(CLI::App& root, int& exitCode) {
    auto* cmd = root.add_subcommand("token", "not available in this build yet");
    cmd->callback([&exitCode] {
        std::cerr << "yut token: not available in this build yet\n";
        exitCode = 2;
    });
}

}  // namespace yut::app
