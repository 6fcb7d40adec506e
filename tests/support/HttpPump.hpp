#pragma once
// Waiting on the shared HTTP client without sleeping: its sockets are waited on a few milliseconds
// at a time, under the deadline of FramePump.hpp.
//
//   ASSERT_TRUE(support::PumpHttpUntil([&] { return done; }));   // no runtime: poll the client
//   pump.betweenFrames = support::WaitForHttp;                   // a runtime polls it each frame
#include <functional>

#include "support/FramePump.hpp"

namespace support {

// Waits up to a few milliseconds for activity on the client's transfers.
void WaitForHttp();

// Waits and polls the client until `done` holds. True when it held.
bool PumpHttpUntil(const std::function<bool()>& done, Deadline deadline = DefaultDeadline);

}  // namespace support
