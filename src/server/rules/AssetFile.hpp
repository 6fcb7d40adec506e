#pragma once
// The server's view of the shared assets (board, job table): the YUT_ASSETS_DIR environment
// variable when set (an installed or relocated build), else the assets/ folder of the source tree
// the program was built from — the same rule the client module follows, so both read one board.
#include <stdexcept>
#include <string>
#include <string_view>

namespace yut::server {

std::string ServerAssetPath(std::string_view relative);

// Reads a whole text file; false with `error` naming the file when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& text, std::string& error);

// Reads and parses a data file with `T::Parse(text, out, error)`; a parse error names the file.
template <class T>
bool LoadParsed(const std::string& path, T& out, std::string& error) {
    std::string text;
    if (!ReadTextFile(path, text, error)) return false;
    if (!T::Parse(text, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// The shipped asset at `relative`, parsed once; a missing or broken asset is a broken install.
template <class T>
T LoadShippedAsset(std::string_view relative) {
    T value;
    std::string error;
    if (!LoadParsed(ServerAssetPath(relative), value, error)) throw std::runtime_error(error);
    return value;
}

}  // namespace yut::server
