#pragma once
// The frame clock of the running Runtime. Inside a fixed step deltaTime() is the fixed step.
namespace engine {

class Time {
public:
    static double deltaTime();
    static double fixedDeltaTime();
    // Frame time since the runtime started (the sum of every frame's dt, this frame's included).
    static double time();
    // Time of the current (or last) fixed step.
    static double fixedTime();
    static long frameCount();
};

}  // namespace engine
