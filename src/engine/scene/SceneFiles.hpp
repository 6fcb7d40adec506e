#pragma once
// Scenes built from their files: loading the build index builds the scene from the file, then
// runs `afterBuild` (a host adding objects of its own).
//
//   engine::RegisterSceneFile(runtime, 1, "scenes/game");
//   runtime.LoadScene(1);
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/SceneProblem.hpp"

namespace engine {

class Runtime;
class Scene;

void RegisterSceneFile(Runtime& runtime, int buildIndex, std::string path, std::function<void(Scene&)> afterBuild = {});

// Builds the file's objects into the scene (inside a builder run); a file that cannot be read
// gives one problem and an empty scene.
SceneProblems BuildSceneFile(Scene& scene, std::string_view path);

}  // namespace engine
