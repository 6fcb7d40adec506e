/*
 * Drives the module frame by frame on the calling thread and reports why the run ended. The signal
 * handler does nothing but set an atomic flag, which the loop reads between frames, so leaving the
 * game happens in ordinary code. Each pass tests for a finished module first, then a signal or
 * closed window, then the caller's condition, and steps if none applies.
 */
#include "ModuleLoop.hpp"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "engine/core/Clock.hpp"
#include "engine/log/Log.hpp"
#include "game/ModuleHost.hpp"

namespace yut::app {

namespace {

std::atomic<int> caughtSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");

extern "C" void OnSignal(int signal) { caughtSignal.store(signal); }

// Installs the handlers for the loop's lifetime and puts the previous ones back afterwards.
class SignalScope {
public:
    SignalScope() {
        // Cleared before the handlers go in, so a signal caught by an earlier loop cannot end this
        // one.
        caughtSignal.store(0);
        previousInt_ = std::signal(SIGINT, OnSignal);
        previousTerm_ = std::signal(SIGTERM, OnSignal);
    }
    ~SignalScope() {
        std::signal(SIGINT, previousInt_);
        std::signal(SIGTERM, previousTerm_);
    }
    SignalScope(const SignalScope&) = delete;
    SignalScope& operator=(const SignalScope&) = delete;

private:
    void (*previousInt_)(int);
    void (*previousTerm_)(int);
};

// Time for the network thread to send the exit-room frame and close.
constexpr std::chrono::milliseconds kLeaveGrace{300};

}  // namespace

int LoopResult::ExitStatus() const {
    switch (end) {
        case LoopEnd::Finished:
        case LoopEnd::Closed: return 0;
        // SIGINT is 2, which gives 130; SIGTERM is 15, which gives 143.
        case LoopEnd::Signalled: return 128 + signal;
        case LoopEnd::Stopped: return 1;
    }
    return 1;
}

LoopResult RunModuleLoop(ModuleHost& module, const LoopOptions& options) {
    using Clock = std::chrono::steady_clock;
    SignalScope signals;
    engine::RealClock clock;
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / options.framesPerSecond));
    const auto started = Clock::now();
    auto next = started;
    LoopResult result;

    const auto step = [&] {
        if (options.beforeFrame) options.beforeFrame();
        module.Step(clock.Tick());
        if (options.afterFrame) options.afterFrame();
        ++result.frames;
        next += period;
        const auto now = Clock::now();
        // A frame that ran long moves the schedule instead of being made up in a burst.
        if (next < now - period) next = now;
        std::this_thread::sleep_until(next);
    };

    for (;;) {
        if (module.IsFinished()) {
            result.end = LoopEnd::Finished;
            break;
        }
        const int signal = caughtSignal.load();
        // A signal takes precedence: closeRequested is not even asked once one has been caught.
        const bool closed = signal == 0 && options.closeRequested && options.closeRequested();
        if (signal != 0 || closed) {
            result.end = closed ? LoopEnd::Closed : LoopEnd::Signalled;
            result.signal = signal;
            if (closed) {
                engine::Log::Info("Window closed: leaving the game");
            } else {
                engine::Log::Info("Interrupted (signal {}): leaving the game", signal);
            }
            module.SendGameEnd();
            // Stepping goes on during the grace time, and these frames are counted as well.
            const auto until = Clock::now() + kLeaveGrace;
            while (Clock::now() < until) step();
            break;
        }
        if (options.keepRunning && !options.keepRunning()) {
            result.end = LoopEnd::Stopped;
            break;
        }
        step();
    }
    result.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return result;
}

}  // namespace yut::app
