#pragma once
// The web API client's component types for scene files.
namespace engine {
class ComponentRegistry;
}

namespace Kestrane::Network {

void RegisterWebComponents(engine::ComponentRegistry& registry);

}  // namespace Kestrane::Network
