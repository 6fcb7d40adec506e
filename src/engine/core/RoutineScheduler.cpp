/*
 * Keeps a record of each started coroutine and resumes the innermost suspended one when its wait
 * is over. A start runs the routine at once up to its first wait; the awaitable then fills in the
 * record, which the per-frame walks test later. Finishing a routine frees its coroutine frame, but
 * the record stays until no walk is under way. Starts, stops and walks share a depth counter for
 * this, since resumed code may call back in here.
 */
#include "engine/core/RoutineScheduler.hpp"

#include <algorithm>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/log/Log.hpp"

namespace engine {

namespace detail {

void BeginWait(RoutineTask& task, WaitKind kind, double seconds, std::function<bool()> ready) {
    task.wait = kind;
    task.frame = Time::frameCount();
    // Only a Seconds wait reads this: 0.5 begun at time 2.0 gives 2.5.
    task.resumeAt = Time::time() + seconds;
    task.ready = std::move(ready);
}

}  // namespace detail

namespace {

// Frame times are sums of doubles; a wait that is due "exactly now" must not slip a frame.
constexpr double kTimeSlack = 1e-9;

void LogRoutineError(const detail::RoutineTask& task, std::exception_ptr error) {
    const std::string& owner = task.owner ? task.owner->gameObject().name : std::string("?");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error("Routine on '{}' ended with an exception: {}", owner, e.what());
    } catch (...) {
        Log::Error("Routine on '{}' ended with an unknown exception", owner);
    }
}

}  // namespace

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.valid()) return 0;
    if (!owner.gameObject().activeInHierarchy() || owner.gameObject().isBeingDestroyed()) {
        Log::Error("Routine couldn't be started because the object '{}' is inactive", owner.gameObject().name);
        return 0;
    }
    auto task = std::make_unique<detail::RoutineTask>();
    task->id = ++lastId_;
    task->owner = &owner;
    // Released only after the checks above, so a refused routine is freed by its own destructor.
    Routine::Handle handle = routine.Release();
    handle.promise().task = task.get();
    task->top = handle;
    task->leaf = handle;
    detail::RoutineTask& raw = *task;
    tasks_.push_back(std::move(task));
    // The raised depth keeps Compact from dropping the record during the first run, so its id can
    // still be read below.
    ++depth_;
    Resume(raw);
    --depth_;
    return raw.id;
}

void RoutineScheduler::Stop(Component& owner, RoutineId id) {
    ++depth_;
    for (auto* task : Snapshot()) {
        if (task->id == id && task->owner == &owner) Finish(*task);
    }
    --depth_;
}

void RoutineScheduler::StopAll(Component& owner) {
    ++depth_;
    for (auto* task : Snapshot()) {
        if (task->owner == &owner) Finish(*task);
    }
    --depth_;
}

void RoutineScheduler::Resume(detail::RoutineTask& task) {
    task.wait = detail::WaitKind::None;
    task.ready = nullptr;
    task.running = true;
    // Runs until the next wait, which refills the record just cleared, or until the chain ends. A
    // finished child hands control straight to its parent.
    task.leaf.resume();
    task.running = false;
    auto top = Routine::Handle::from_address(task.top.address());
    // A child's exception is rethrown in its parent, so only what escapes the top routine is
    // logged.
    if (!task.stopRequested && top.done() && top.promise().error) LogRoutineError(task, top.promise().error);
    if (task.stopRequested || top.done()) Finish(task);
}

void RoutineScheduler::Finish(detail::RoutineTask& task) {
    if (task.finished) return;
    if (task.running) {
        // Stopped from inside its own body: the frame goes once the routine suspends.
        task.stopRequested = true;
        return;
    }
    // Set before the frame is destroyed, so a destructor in it that stops this routine again
    // returns at once.
    task.finished = true;
    task.ready = nullptr;
    auto top = std::exchange(task.top, nullptr);
    task.leaf = nullptr;
    if (top) top.destroy();
}

const std::vector<detail::RoutineTask*>& RoutineScheduler::Snapshot() {
    // One list per walk in progress, kept between frames, so that a steady frame allocates nothing.
    if (snapshots_.size() < static_cast<std::size_t>(depth_)) snapshots_.resize(static_cast<std::size_t>(depth_));
    // Growing the outer list moves the inner lists but not their elements, so an outer walk's
    // iterators stay valid.
    auto& snapshot = snapshots_[static_cast<std::size_t>(depth_ - 1)];
    snapshot.clear();
    for (const auto& t : tasks_) snapshot.push_back(t.get());
    return snapshot;
}

void RoutineScheduler::RunFrame() {
    ++depth_;
    const long frame = Time::frameCount();
    const double now = Time::time();
    for (auto* task : Snapshot()) {
        if (task->finished || task->running) continue;
        bool due = false;
        switch (task->wait) {
            case detail::WaitKind::NextFrame: due = frame > task->frame; break;
            // The frame test makes even a zero wait last until a later frame.
            case detail::WaitKind::Seconds: due = frame > task->frame && now + kTimeSlack >= task->resumeAt; break;
            // There is no frame test here: a wait begun in Update can end in the same frame.
            case detail::WaitKind::Condition: due = task->ready && task->ready(); break;
            default: break;
        }
        if (due) Resume(*task);
    }
    --depth_;
    Compact();
}

void RoutineScheduler::RunEndOfFrame() {
    ++depth_;
    for (auto* task : Snapshot()) {
        if (task->finished || task->running || task->wait != detail::WaitKind::EndOfFrame) continue;
        Resume(*task);
    }
    --depth_;
    Compact();
}

void RoutineScheduler::Compact() {
    // Walks further out still hold raw pointers to these records.
    if (depth_ > 0) return;
    std::erase_if(tasks_, [](const auto& t) { return t->finished; });
}

void RoutineScheduler::Clear() {
    // Destroying a frame runs its locals' destructors, which may stop or start routines.
    while (!tasks_.empty()) {
        auto tasks = std::move(tasks_);
        tasks_.clear();
        for (auto& t : tasks) {
            // Otherwise Finish would only request a stop and leave the frame alive.
            t->running = false;
            Finish(*t);
        }
    }
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->finished; }));
}

}  // namespace engine
