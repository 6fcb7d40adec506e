/*
 * Bounds each wait on the shared HTTP client to milliseconds, so that the loop in WaitUntil soon
 * gets back to its condition and deadline.
 */
#include "support/HttpPump.hpp"

#include <chrono>

#include "engine/http/HttpClient.hpp"

namespace support {

void WaitForHttp() { engine::HttpClient::Shared().Wait(std::chrono::milliseconds(5)); }

bool PumpHttpUntil(const std::function<bool()>& done, Deadline deadline) {
    return WaitUntil(
        done,
        [] {
            auto& client = engine::HttpClient::Shared();
            client.Wait(std::chrono::milliseconds(20));
            client.Poll();
        },
        deadline);
}

}  // namespace support
