#pragma once
// The module's scene files (assets/scenes/boot.json and game.json) read and checked before a
// module starts: without them the module would log the missing scene and wait for ever, so
// `yut client` and `yut play` stop at once with what is wrong instead.
//
//   if (const auto fault = SceneFilesFault()) { std::cerr << "yut play: " << *fault << "\n"; return ExitUsage; }
#include <optional>
#include <string>

namespace yut::app {

// What is wrong with the first scene file that is missing, not JSON, or holds no objects, naming
// it; nothing when both can be built.
std::optional<std::string> SceneFilesFault();

}  // namespace yut::app
