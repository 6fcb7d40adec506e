#pragma once
// The desktop host's frame loop: steps the module at a steady rate with the real clock until the
// module finishes the activity, SIGINT/SIGTERM arrives, the window is closed, or the caller's
// condition says stop. On a signal or a close the module leaves the game (exit room, then
// disconnect) and gets a moment to send it.
//
//   yut::ModuleHost module;
//   module.Boot();
//   module.SendSessionEvent(text);
//   auto result = yut::app::RunModuleLoop(module, {});
//   return result.ExitStatus();
#include <functional>

namespace yut {
class ModuleHost;
}

namespace yut::app {

struct LoopOptions {
    double framesPerSecond = 60.0;
    // Checked once per frame; returning false ends the loop (as a stop, not a finish).
    std::function<bool()> keepRunning;
    // Around each frame: the window's events before, the screenshot after.
    std::function<void()> beforeFrame;
    std::function<void()> afterFrame;
    // Checked once per frame; true (the window was closed) leaves the game like a signal.
    std::function<bool()> closeRequested;
};

enum class LoopEnd { Finished, Signalled, Closed, Stopped };

struct LoopResult {
    LoopEnd end = LoopEnd::Finished;
    int signal = 0;
    long frames = 0;
    double seconds = 0;

    // 0 when the module finished the activity or the window was closed, 128 + the signal's number
    // when interrupted, 1 otherwise.
    int ExitStatus() const;
};

LoopResult RunModuleLoop(ModuleHost& module, const LoopOptions& options);

}  // namespace yut::app
