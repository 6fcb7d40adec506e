#pragma once
// Where the authored assets live: the folder a host named with SetAssetsDirectory (an embedding
// host passes its installed copy), else the YUT_ASSETS_DIR environment variable when set (an
// installed or relocated build), else the assets/ folder of the source tree the program was built
// from. The client module and the server follow this one rule, so both read one board.
//
//   std::ifstream in(base::AssetPath("scenes/game.json"));
#include <string>
#include <string_view>

namespace base {

std::string AssetsDirectory();
// Overrides the other sources from now on; an empty path removes the override.
void SetAssetsDirectory(std::string path);
std::string AssetPath(std::string_view relative);

}  // namespace base
