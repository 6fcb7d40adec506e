#include "Commands.hpp"

#include <iostream>

namespace yut::app {

void AddPlayCommand(CLI::App& root, int& exitCode) {
    auto* cmd = root.add_subcommand("play", "not available in this build yet");
    cmd->callback([&exitCode] {
        std::cerr << "yut play: not available in this build yet\n";
        exitCode = 2;
    });
}

}  // namespace yut::app
