#include "support/HttpPump.hpp"

#include <chrono>

#include "engine/http/HttpClient.hpp"

namespace testsupport {

bool PumpHttpUntil(const std::function<bool()>& done, int rounds) {
    auto& client = engine::HttpClient::Shared();
    for (int i = 0; i < rounds; ++i) {
        if (done()) return true;
        client.Wait(std::chrono::milliseconds(20));
        client.Poll();
    }
    return done();
}

}  // namespace testsupport
