#pragma once
// `--players-db PATH`, shared by `yut server`, `yut play` and `yut players`: where the players
// store lives (default $XDG_DATA_HOME/yut/players.db; ":memory:" keeps nothing).
#include <CLI/CLI.hpp>

#include <memory>
#include <string>

namespace yut::server {
class SqlitePlayerStore;
}

namespace yut::app {

void AddPlayersDbOption(CLI::App& command, std::string& path);

// Opens the store for a server; on a refused file prints "<command>: <path and SQLite's message>"
// and returns null (the caller exits 2, leaving the file as it was).
std::shared_ptr<server::SqlitePlayerStore> OpenPlayersStore(const std::string& path, const char* command);

}  // namespace yut::app
