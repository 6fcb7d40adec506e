#include "Commands.hpp"

#include <iostream>

namespace yut::app {

void AddClientCommand(CLI::App& root, int& exitCode) {
    auto* cmd = root.add_subcommand("client", "not available in this build yet");
    cmd->callback([&exitCode] {
        std::cerr << "yut client: not available in this build yet\n";
        exitCode = 2;
    });
}

}  // namespace yut::app
