#pragma once
// Where the server keeps its players by default: $XDG_DATA_HOME/yut/players.db, else
// ~/.local/share/yut/players.db. ":memory:" is the store that keeps nothing after the process.
#include <string>

namespace yut::server {

constexpr const char* IN_MEMORY_PLAYERS_DB = ":memory:";

// The default path; empty when neither XDG_DATA_HOME nor HOME is set.
std::string DefaultPlayersDbPath();
// Makes the folder of a store file (not for ":memory:"); false with `error` when it cannot.
bool PreparePlayersDbFolder(const std::string& path, std::string& error);

}  // namespace yut::server
