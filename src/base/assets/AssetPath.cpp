/*
 * Works out the assets folder afresh on each call, so a new override applies to later calls but
 * not to paths already handed out.
 */
#include "base/assets/AssetPath.hpp"

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace base {

namespace {
std::mutex overrideMutex;
std::string overridden;  // guarded by overrideMutex
}  // namespace

void SetAssetsDirectory(std::string path) {
    std::lock_guard lock(overrideMutex);
    overridden = std::move(path);
}

std::string AssetsDirectory() {
    {
        // The returned copy is made under the lock, so a concurrent SetAssetsDirectory cannot
        // change the string midway.
        std::lock_guard lock(overrideMutex);
        if (!overridden.empty()) return overridden;
    }
    // A variable set to an empty string counts as unset.
    if (const char* environment = std::getenv("YUT_ASSETS_DIR"); environment != nullptr && *environment != '\0')
        return environment;
    return YUT_ASSETS_DIR;
}

std::string AssetPath(std::string_view relative) {
    // An absolute `relative` replaces the folder altogether, as std::filesystem's operator/
    // defines.
    return (std::filesystem::path(AssetsDirectory()) / relative).string();
}

}  // namespace base
