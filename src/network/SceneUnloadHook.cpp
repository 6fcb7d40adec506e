#include "network/SceneUnloadHook.hpp"

#include "engine/core/Runtime.hpp"

namespace Kestrane::Network {

SceneUnloadHook::SceneUnloadHook(std::function<void(int)> handler)
    : handler_(std::make_shared<std::function<void(int)>>(std::move(handler))) {}

void SceneUnloadHook::Ensure() {
    if (!subscription_.expired()) return;
    auto* runtime = engine::Runtime::Current();
    if (runtime == nullptr) return;
    // The token lives inside the handler the runtime keeps: when the runtime (and its event) is
    // destroyed, the token goes with it and the next Ensure subscribes to the new runtime.
    auto token = std::make_shared<int>(0);
    subscription_ = token;
    runtime->sceneUnloaded.Add([handler = handler_, token](int scene) { (*handler)(scene); });
}

}  // namespace Kestrane::Network
