#pragma once
// The host's activity the module runs in. The module's only request of it is Finish(): the game is
// over, hand control back. Each host attaches its own implementation to the runtime as a service;
// the desktop host's ends its frame loop.
//
//   engine::DesktopActivity activity;
//   runtime.services().Attach<engine::HostActivity>(activity);   // HostActivity::Current()
//   while (!activity.IsFinished()) runtime.Step(clock.Tick());
#include <atomic>

namespace engine {

class HostActivity {
public:
    HostActivity() = default;
    virtual ~HostActivity() = default;
    HostActivity(const HostActivity&) = delete;
    HostActivity& operator=(const HostActivity&) = delete;

    virtual void Finish() = 0;

    // The current runtime's activity, or nullptr outside a host.
    static HostActivity* Current();
};

// The desktop host: Finish() raises a flag the program's frame loop reads. Safe to read from any
// thread (a signal watcher may wait on it).
class DesktopActivity : public HostActivity {
public:
    void Finish() override;
    bool IsFinished() const { return finished_.load(); }
    int FinishCount() const { return finishCount_.load(); }

private:
    std::atomic<bool> finished_{false};
    std::atomic<int> finishCount_{0};
};

}  // namespace engine
