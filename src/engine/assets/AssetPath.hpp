#pragma once
// Where the authored assets live: the YUT_ASSETS_DIR environment variable when set (an installed
// or relocated build), else the assets/ folder of the source tree the program was built from.
//
//   std::ifstream in(engine::AssetPath("scenes/game.json"));
#include <string>
#include <string_view>

namespace engine {

std::string AssetsDirectory();
std::string AssetPath(std::string_view relative);

}  // namespace engine
