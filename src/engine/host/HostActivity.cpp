#include "engine/host/HostActivity.hpp"

namespace engine {

namespace {
HostActivity* current = nullptr;
}

HostActivity::HostActivity() : previous_(current) { current = this; }

HostActivity::~HostActivity() {
    if (current == this) current = previous_;
}

HostActivity* HostActivity::Current() { return current; }

void DesktopActivity::Finish() {
    finished_ = true;
    ++finishCount_;
}

}  // namespace engine
