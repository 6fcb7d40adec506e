/*
 * Reads, parses and counts the objects of the boot scene and then the game scene, and returns the
 * first fault as text. A later fault shows only once the earlier one is mended.
 */
#include "SceneFilesCheck.hpp"

#include "base/assets/AssetFile.hpp"
#include "base/assets/AssetPath.hpp"
#include "engine/scene/SceneDocument.hpp"
#include "game/GameScenes.hpp"

namespace yut::app {

std::optional<std::string> SceneFilesFault() {
    for (const char* scene : {GameScenes::kBootFile, GameScenes::kGameFile}) {
        const std::string path = base::AssetPath(std::string(scene) + ".json");
        std::string text;
        std::string error;
        if (!base::ReadTextFile(path, text, error)) return "the scene file is missing: " + error;
        // Parse reports failure through an empty result, so the object count is read only after
        // that test.
        const auto document = engine::SceneDocument::Parse(text, path, &error);
        if (!document) return "the scene file " + path + " is broken: " + error;
        if (document->objects().empty()) return "the scene file " + path + " holds no objects";
    }
    return std::nullopt;
}

}  // namespace yut::app
