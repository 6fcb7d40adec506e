#pragma once
// Calls a handler every time its runtime unloads a scene. Subscribing touches the runtime's event,
// so it is done lazily from the main thread (Ensure); the subscription ends with this hook.
#include <functional>

#include "engine/core/OwnedHandle.hpp"

namespace engine {
class Runtime;
}

namespace Kestrane::Network {

class SceneUnloadHook {
public:
    SceneUnloadHook(engine::Runtime& owner, std::function<void(int)> handler);

    // Main thread: subscribe to the owner's scene-unloaded event unless already done.
    void Ensure();

private:
    engine::Runtime& owner_;
    std::function<void(int)> handler_;
    engine::OwnedHandle subscription_;
};

}  // namespace Kestrane::Network
