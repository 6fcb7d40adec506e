/*
 * Drives the sidecar calls from one background thread that works through a set of flags. Ready()
 * and Shutdown() only set a wanted flag under the mutex and notify; Run() picks the next call from
 * the flags, sends it with the mutex released, then records the outcome under the mutex. A pending
 * /shutdown goes before a pending /ready, and beats run only between an accepted /ready and a
 * Shutdown(). The destructor sets a deadline and joins the thread.
 */
#include "server/admin/AgonesSdk.hpp"

#include "server/ServerLog.hpp"

#include <httplib.h>

#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace yut::server {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Failures to reach the sidecar are logged at most this often.
constexpr auto SIDECAR_LOG_INTERVAL = 5s;

}  // namespace

struct AgonesSdk::Impl {
    explicit Impl(Options o) : options(o), client("127.0.0.1", o.port) {
        client.set_connection_timeout(options.requestTimeout);
        client.set_read_timeout(options.requestTimeout);
        client.set_write_timeout(options.requestTimeout);
        client.set_keep_alive(false);
    }

    // Sends one call; true when the sidecar answered 2xx.
    bool Post(const char* path) {
        auto result = client.Post(path, "{}", "application/json");
        if (result && result->status >= 200 && result->status < 300) {
            if (failures > 0) {
                ServerLog::Info("sidecar: {} taken after {} failed call{}", path, failures, failures == 1 ? "" : "s");
            }
            failures = 0;
            // Clearing this lets the first failure of the next outage be logged at once, however
            // recent lastLog is.
            logged = false;
            return true;
        }
        ++failures;
        const auto now = Clock::now();
        if (!logged || now - lastLog >= SIDECAR_LOG_INTERVAL) {
            const std::string why = result ? "it answered " + std::to_string(result->status)
                                           : "it cannot be reached (" + httplib::to_string(result.error()) + ")";
            ServerLog::Warning("sidecar on port {}: {} failed: {} ({} failed call{} so far)", options.port, path, why,
                               failures, failures == 1 ? "" : "s");
            logged = true;
            lastLog = now;
        }
        return false;
    }

    void Run() {
        std::unique_lock lock(mutex);
        auto nextHealth = Clock::now();
        for (;;) {
            // With no /shutdown outstanding the thread leaves at once, even if /ready was not
            // taken. The deadline is tested between calls, so a call already under way can run
            // past it.
            if (stopping && (!shutdownWanted || shutdownDone || Clock::now() >= stopDeadline)) return;
            const auto now = Clock::now();
            if (shutdownWanted && !shutdownDone) {
                // Holding the mutex through the request would make Ready() and Shutdown() block
                // for as long as the sidecar takes.
                lock.unlock();
                const bool done = Post("/shutdown");
                lock.lock();
                if (done) {
                    shutdownDone = true;
                    continue;
                }
                wake.wait_for(lock, options.retryInterval);
                continue;
            }
            if (readyWanted && !readyDone) {
                lock.unlock();
                const bool done = Post("/ready");
                lock.lock();
                if (done) {
                    readyDone = true;
                    // Makes the first beat due immediately instead of one interval after /ready.
                    nextHealth = Clock::now();
                    continue;
                }
                wake.wait_for(lock, options.retryInterval);
                continue;
            }
            if (readyDone && !shutdownWanted && now >= nextHealth) {
                lock.unlock();
                Post("/health");
                lock.lock();
                // Counted from the end of the call, so slow answers do not pile up beats: with a 5
                // s interval and a 2 s answer, beats start 7 s apart.
                nextHealth = Clock::now() + options.healthInterval;
                continue;
            }
            if (readyDone && !shutdownWanted) {
                wake.wait_until(lock, nextHealth);
            } else {
                // No beat is due, so only a notify matters. The flags change under the mutex,
                // which is held from their check until this wait, so a notify cannot slip in
                // between.
                wake.wait(lock);
            }
        }
    }

    Options options;
    httplib::Client client;  // The sender thread only.
    // These three are touched without the mutex, since only the sender thread calls Post.
    uint64_t failures = 0;
    bool logged = false;
    Clock::time_point lastLog;

    std::mutex mutex;
    std::condition_variable wake;
    bool readyWanted = false;
    bool readyDone = false;
    bool shutdownWanted = false;
    bool shutdownDone = false;
    bool stopping = false;
    Clock::time_point stopDeadline;
    std::thread thread;
};

std::optional<uint16_t> AgonesSdk::PortFromEnvironment() {
    const char* text = std::getenv("AGONES_SDK_HTTP_PORT");
    if (text == nullptr || *text == '\0') return std::nullopt;
    unsigned value = 0;
    const char* end = text + std::strlen(text);
    const auto [ptr, error] = std::from_chars(text, end, value);
    // The whole text must be a number from 1 to 65535: "9000x" stops short of end, and "65536"
    // fails the range check.
    if (error != std::errc() || ptr != end || value == 0 || value > 65535) return std::nullopt;
    return static_cast<uint16_t>(value);
}

AgonesSdk::AgonesSdk(Options options) : impl_(std::make_unique<Impl>(options)) {
    impl_->thread = std::thread([impl = impl_.get()] { impl->Run(); });
}

AgonesSdk::~AgonesSdk() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
        impl_->stopDeadline = Clock::now() + impl_->options.shutdownBudget;
    }
    impl_->wake.notify_all();
    impl_->thread.join();
}

void AgonesSdk::Ready() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->readyWanted = true;
    }
    impl_->wake.notify_all();
}

void AgonesSdk::Shutdown() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->shutdownWanted = true;
    }
    impl_->wake.notify_all();
}

}  // namespace yut::server
