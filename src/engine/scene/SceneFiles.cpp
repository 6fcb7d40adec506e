/*
 * Ties a build index to a scene file, so that loading the index fetches the document through
 * Resources and hands it to SceneBuilder.
 */
#include "engine/scene/SceneFiles.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/scene/SceneBuilder.hpp"
#include "engine/scene/SceneDocument.hpp"

namespace engine {

void RegisterSceneFile(Runtime& runtime, int buildIndex, std::string path, std::function<void(Scene&)> afterBuild) {
    runtime.RegisterScene(buildIndex, [path = std::move(path), after = std::move(afterBuild)](Scene& scene) {
        BuildSceneFile(scene, path);
        // Runs even when the file could not be loaded, because BuildSceneFile then still returns
        // normally.
        if (after) after(scene);
    });
}

SceneProblems BuildSceneFile(Scene& scene, std::string_view path) {
    std::string error;
    auto document = Resources::TryLoad<SceneDocument>(path, error);
    if (!document) {
        Log::Error(error);
        return {{std::string(path), "", "", error}};
    }
    return SceneBuilder::Build(*document, scene);
}

}  // namespace engine
