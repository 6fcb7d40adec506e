#pragma once
// Reading the data files of assets/ (board, tables): whole text files, parsed by the type that
// knows their format, with errors that name the file.
//
//   const auto board = base::LoadShippedAsset<base::BoardFile>("board.json");
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/assets/AssetPath.hpp"

namespace base {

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

// The shipped asset at `relative`, parsed; a missing or broken asset is a broken install.
template <class T>
T LoadShippedAsset(std::string_view relative) {
    T value;
    std::string error;
    if (!LoadParsed(AssetPath(relative), value, error)) throw std::runtime_error(error);
    return value;
}

}  // namespace base
