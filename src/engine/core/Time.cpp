/*
 * Answers clock reads from the current Runtime, or zero when there is none; the fixed step is a
 * Runtime constant and needs no instance.
 */
#include "engine/core/Time.hpp"

#include "engine/core/Runtime.hpp"

namespace engine {

double Time::deltaTime() {
    auto* r = Runtime::Current();
    return r ? r->deltaTime() : 0.0;
}

double Time::fixedDeltaTime() { return Runtime::kFixedDeltaTime; }

double Time::time() {
    auto* r = Runtime::Current();
    return r ? r->time() : 0.0;
}

double Time::fixedTime() {
    auto* r = Runtime::Current();
    return r ? r->fixedTime() : 0.0;
}

long Time::frameCount() {
    auto* r = Runtime::Current();
    return r ? r->frameCount() : 0;
}

}  // namespace engine
