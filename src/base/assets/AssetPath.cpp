#include "base/assets/AssetPath.hpp"

#include <cstdlib>
#include <filesystem>

namespace base {

std::string AssetsDirectory() {
    if (const char* overridden = std::getenv("YUT_ASSETS_DIR"); overridden != nullptr && *overridden != '\0') return overridden;
    return YUT_ASSETS_DIR;
}

std::string AssetPath(std::string_view relative) { return (std::filesystem::path(AssetsDirectory()) / relative).string(); }

}  // namespace base
