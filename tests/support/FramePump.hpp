#pragma once
// Steps a runtime's frames (1/60 s each) until a condition holds or the frame budget is spent. While
// HTTP exchanges are in flight, each frame first waits a few milliseconds on their sockets, so a frame
// that has to wait for the network does not spin; nothing sleeps.
#include <functional>

namespace engine {
class Runtime;
}

namespace testsupport {

// True when `done` held within `frames` frames.
bool StepUntil(engine::Runtime& runtime, const std::function<bool()>& done, int frames = 600);

}  // namespace testsupport
