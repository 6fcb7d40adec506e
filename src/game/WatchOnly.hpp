#pragma once
// A match watched rather than played (a recording played again): the seat the recording was made
// from is shown as it was, but its viewer is never asked to throw or move, so the throw gauge and
// its hint, and the move phase's hint, stay down. Applied to the game scene as it is built.
//
//   ModuleHost module{ModuleHost::Options{[](engine::Scene& scene) { yut::MakeWatchOnly(scene); }}};

namespace engine {
class Scene;
}  // namespace engine

namespace yut {

void MakeWatchOnly(engine::Scene& scene);

}  // namespace yut
