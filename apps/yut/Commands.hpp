#pragma once
// Each subcommand of `yut` lives in its own file and registers itself on the root app.
// A registration returns the exit status through the shared `exitCode` once the command ran.
#include <CLI/CLI.hpp>

namespace yut::app {

void AddPlayCommand(CLI::App& root, int& exitCode);
void AddClientCommand(CLI::App& root, int& exitCode);
void AddServerCommand(CLI::App& root, int& exitCode);
void AddTokenCommand(CLI::App& root, int& exitCode);
void AddReplayCommand(CLI::App& root, int& exitCode);
void AddLoadCommand(CLI::App& root, int& exitCode);
void AddRouterCommand(CLI::App& root, int& exitCode);
void AddPlayersCommand(CLI::App& root, int& exitCode);

}  // namespace yut::app
