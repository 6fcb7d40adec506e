#pragma once
// The module as a host embeds it: one engine runtime with the module's scenes, and the host's
// activity. A host boots the module, hands it the session text through the bridge's OnSessionEvent
// and steps frames until the module finishes the activity.
//
//   yut::ModuleHost module;
//   module.Boot();
//   module.SendSessionEvent(text);
//   while (!module.IsFinished()) module.Step(clock.Tick());
//
// The desktop program steps it with a real clock; tests step exact frame times.
#include <functional>
#include <string>

#include "engine/core/Runtime.hpp"
#include "engine/host/HostActivity.hpp"

namespace yut {

class HostHandlingManager;

class ModuleHost {
public:
    struct Options {
        // Extra objects for the game scene, added each time it is built.
        std::function<void(engine::Scene&)> extendGameScene;
    };

    explicit ModuleHost(Options options = {});
    ~ModuleHost();
    ModuleHost(const ModuleHost&) = delete;
    ModuleHost& operator=(const ModuleHost&) = delete;

    // Loads the boot scene and runs its first frame: the bridge is up and has asked for the game scene.
    void Boot();
    // The host's operations, called by name on the bridge (false when there is no bridge).
    bool SendSessionEvent(const std::string& text);
    bool SendGameEnd();

    void Step(double dt) { runtime_.Step(dt); }
    // True once the module asked the host to finish its activity.
    bool IsFinished() const { return activity_.IsFinished(); }

    HostHandlingManager* Bridge() const;
    engine::Runtime& runtime() { return runtime_; }
    engine::DesktopActivity& activity() { return activity_; }

private:
    // Made before the runtime and destroyed after it: the module may finish while it shuts down.
    engine::DesktopActivity activity_;
    engine::Runtime runtime_;
};

}  // namespace yut
