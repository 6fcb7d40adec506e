/*
 * Gives commands the `--players-db` option and turns the resulting path into an open store,
 * reporting failures on standard error and returning null for them.
 */
#include "PlayersDbOption.hpp"

#include "server/store/PlayersDbPath.hpp"
#include "server/store/SqlitePlayerStore.hpp"
#include "server/store/StoreSchema.hpp"

#include <iostream>

namespace yut::app {

void AddPlayersDbOption(CLI::App& command, std::string& path) {
    // Set before the option is bound, because capture_default_str copies the present value into
    // the help text. The option keeps a reference, so path must outlive the parse.
    path = server::DefaultPlayersDbPath();
    command
        .add_option("--players-db", path,
                    "SQLite file of the players' ratings, records and looks, shared by servers on this machine "
                    "(\":memory:\" keeps nothing)")
        ->capture_default_str();
}

std::shared_ptr<server::SqlitePlayerStore> OpenPlayersStore(const std::string& path, const char* command) {
    if (path.empty()) {
        std::cerr << command
                  << ": no default players store (neither XDG_DATA_HOME nor HOME is set): give --players-db\n";
        return nullptr;
    }
    std::string error;
    // The folder is prepared before the store is opened; a failure here also ends in a message and
    // null.
    if (!server::PreparePlayersDbFolder(path, error)) {
        std::cerr << command << ": " << error << "\n";
        return nullptr;
    }
    try {
        server::StoreOptions options;
        options.path = path;
        return std::make_shared<server::SqlitePlayerStore>(options);
    } catch (const server::StoreRefused& e) {
        std::cerr << command << ": " << e.what() << "\n";
        return nullptr;
    }
}

}  // namespace yut::app
