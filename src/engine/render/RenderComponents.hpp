#pragma once
// The renderers', cameras' and lights' component types for scene files.
namespace engine {

class ComponentRegistry;

void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
