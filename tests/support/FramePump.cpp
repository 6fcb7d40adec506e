#include "support/FramePump.hpp"

#include <chrono>

#include "engine/core/Runtime.hpp"
#include "engine/http/HttpClient.hpp"

namespace testsupport {

bool StepUntil(engine::Runtime& runtime, const std::function<bool()>& done, int frames) {
    auto& client = engine::HttpClient::Shared();
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        client.Wait(std::chrono::milliseconds(5));
        runtime.Step(1.0 / 60.0);
    }
    return done();
}

}  // namespace testsupport
