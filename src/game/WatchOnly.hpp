#pragma once
// A match watched rather than played (a recording played again): the seat the recording was made
// from is shown as it was, but its viewer is never asked to throw or move: the throw gauge and its
// hint, and the move phase's hint, stay down, the unit entries and the pieces are never offered
// (no glow, no marker, no tap), no place lights up, and a tap on the board sends nothing. Applied
// to the game scene as it is built.
//
//   ModuleHost module{ModuleHost::Options{[](engine::Scene& scene) { yut::MakeWatchOnly(scene); }}};

namespace engine {
class Scene;
}  // namespace engine

namespace yut {

void MakeWatchOnly(engine::Scene& scene);

}  // namespace yut
