#pragma once
// Actions handed to the main thread from any other thread (network completion handlers).
//
//   queue.Enqueue([data] { Deliver(data); });   // any thread
//   queue.RunAll();                              // main thread, once per frame
//
// RunAll takes each action under the lock and runs it outside the lock, so an action may enqueue
// more; those run in the same RunAll call.
#include <deque>
#include <functional>
#include <mutex>

namespace engine {

class MainThreadQueue {
public:
    void Enqueue(std::function<void()> action);
    // Runs every queued action, including ones queued meanwhile. Returns how many ran.
    int RunAll();
    bool Empty() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> actions_;
};

}  // namespace engine
