/*
 * Finds the current runtime's activity among its services and records each Finish() request.
 */
#include "engine/host/HostActivity.hpp"

#include "engine/core/Runtime.hpp"

namespace engine {

HostActivity* HostActivity::Current() { return FindService<HostActivity>(); }

void DesktopActivity::Finish() {
    finished_ = true;
    ++finishCount_;
}

}  // namespace engine
