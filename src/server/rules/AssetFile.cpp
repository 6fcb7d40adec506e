/*
 * Builds asset paths and reads whole files into strings for the loading templates to parse.
 */
#include "server/rules/AssetFile.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace yut::server {

std::string ServerAssetPath(std::string_view relative) {
    const char* fromEnvironment = std::getenv("YUT_ASSETS_DIR");
    // An empty variable counts as unset; taken as a folder it would give "/board.json".
    std::string directory = fromEnvironment && *fromEnvironment ? fromEnvironment : YUT_ASSETS_DIR;
    return directory + "/" + std::string(relative);
}

bool ReadTextFile(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    text = std::move(content).str();
    return true;
}

}  // namespace yut::server
