#pragma once
// Drives the shared HTTP client from a test without sleeping: waits on the client's sockets (a few
// milliseconds at a time) and polls, until a condition holds or the budget of rounds is spent.
#include <functional>

namespace testsupport {

// True when `done` held within `rounds` rounds.
bool PumpHttpUntil(const std::function<bool()>& done, int rounds = 500);

}  // namespace testsupport
