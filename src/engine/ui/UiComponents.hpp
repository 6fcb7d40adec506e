#pragma once
// The UI's component types for scene files (canvases, images, texts, buttons, input fields).
namespace engine {

class ComponentRegistry;

void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
