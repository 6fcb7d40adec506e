#pragma once
// The server's view of the shared assets (board, job table): the YUT_ASSETS_DIR environment
// variable when set (an installed or relocated build), else the assets/ folder of the source tree
// the program was built from — the same rule the client module follows, so both read one board.
#include <string>
#include <string_view>

namespace yut::server {

std::string ServerAssetPath(std::string_view relative);

// Reads a whole text file; false with `error` naming the file when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& text, std::string& error);

}  // namespace yut::server
