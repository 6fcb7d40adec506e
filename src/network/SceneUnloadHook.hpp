#pragma once
// Calls a handler every time the engine unloads a scene. Subscribing touches the runtime's event,
// so it is done lazily from the main thread (Ensure), and it is renewed when the runtime that held
// the subscription has gone (a process may run several runtimes one after the other, as tests do).
#include <functional>
#include <memory>

namespace Kestrane::Network {

class SceneUnloadHook {
public:
    explicit SceneUnloadHook(std::function<void(int)> handler);

    // Main thread: subscribe to the current runtime's scene-unloaded event unless already done.
    void Ensure();

private:
    std::shared_ptr<std::function<void(int)>> handler_;
    // Alive while the runtime's event still holds our handler; it expires with the runtime.
    std::weak_ptr<void> subscription_;
};

}  // namespace Kestrane::Network
