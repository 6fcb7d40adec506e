#pragma once
// The message client's component types for scene files (socket client, session link).
namespace engine {
class ComponentRegistry;
}

namespace Kestrane::Network {

void RegisterNetworkComponents(engine::ComponentRegistry& registry);

}  // namespace Kestrane::Network
