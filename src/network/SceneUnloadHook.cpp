/*
 * Passes each scene-unloaded event of the runtime to the handler; the held subscription doubles as
 * the flag that makes later Ensure calls return.
 */
#include "network/SceneUnloadHook.hpp"

#include "engine/core/Runtime.hpp"

namespace Kestrane::Network {

SceneUnloadHook::SceneUnloadHook(engine::Runtime& owner, std::function<void(int)> handler)
    : owner_(owner), handler_(std::move(handler)) {}

void SceneUnloadHook::Ensure() {
    if (subscription_) return;
    subscription_ = owner_.sceneUnloaded.Subscribe([this](int scene) { handler_(scene); });
}

}  // namespace Kestrane::Network
