#pragma once
// The module's component types for scene files: the match's own and those of the message and
// web clients and the physics backend it stands on (the core's own are always there). Call once before building scenes
// (GameScenes::Register does).
namespace engine {
class ComponentRegistry;
}

namespace yut {

void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace yut
