#pragma once
// The screens' component types with their editor fields (RegisterGameComponents calls it).
namespace engine {
class ComponentRegistry;
}

namespace yut {

void RegisterScreenComponents(engine::ComponentRegistry& registry);

}  // namespace yut
