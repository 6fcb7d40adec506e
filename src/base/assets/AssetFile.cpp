/*
 * Reads a whole file in binary mode, so the text holds its exact bytes, and leaves `text`
 * untouched when the file cannot be opened.
 */
#include "base/assets/AssetFile.hpp"

#include <fstream>
#include <sstream>

namespace base {

bool ReadTextFile(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream content;
    // An empty file sets failbit on `content` only; the text comes out empty and the read still
    // succeeds.
    content << in.rdbuf();
    text = std::move(content).str();
    return true;
}

}  // namespace base
