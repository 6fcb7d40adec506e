#pragma once
// The module's component types for scene files: the match's own and those of the message and
// web clients it stands on. Call once before building scenes (GameScenes::Register does).
namespace engine {
class ComponentRegistry;
}

namespace yut {

void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace yut
