/*
 * Picks the default path of the players file from the environment and makes the folder for a given
 * path; the file itself is not created here.
 */
#include "server/store/PlayersDbPath.hpp"

#include <cstdlib>
#include <filesystem>

namespace yut::server {

std::string DefaultPlayersDbPath() {
    std::filesystem::path base;
    // A relative value such as "data" is passed over in favour of HOME.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/') {
        base = data;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        return {};
    }
    return (base / "yut" / "players.db").string();
}

bool PreparePlayersDbFolder(const std::string& path, std::string& error) {
    if (path == IN_MEMORY_PLAYERS_DB) return true;
    const auto folder = std::filesystem::path(path).parent_path();
    // A bare name such as "players.db" lies in the current folder, so there is nothing to make.
    if (folder.empty()) return true;
    std::error_code code;
    // Missing parents are made too, and a folder that already exists is no error.
    std::filesystem::create_directories(folder, code);
    if (code) {
        error = "cannot make the folder " + folder.string() + ": " + code.message();
        return false;
    }
    return true;
}

}  // namespace yut::server
