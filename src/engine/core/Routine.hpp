#pragma once
// Routines: C++20 coroutines that a component runs across frames.
//
//   engine::Routine Blink(Object& light) {
//       for (;;) {
//           light.SetActive(!light.activeSelf());
//           co_await engine::WaitForSeconds{0.5};       // frame time
//       }
//   }
//   StartCoroutine(Blink(lamp));                        // inside a component
//
// A routine runs synchronously inside StartCoroutine until its first suspension; after that the
// runtime resumes it at the frame point its awaitable names: WaitForSeconds and NextFrame after
// Update, WaitForEndOfFrame after rendering. `co_await OtherRoutine()` runs a child routine to its end
// (rethrowing its exception). The component owns the routine: it stops when the component is
// destroyed or its object is deactivated, and its frame is freed then.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/OwnedHandle.hpp"

namespace engine {

class Component;

namespace detail {

enum class WaitKind { None, NextFrame, Seconds, EndOfFrame, Condition };

// The scheduler's record of one started routine (the whole chain of nested children).
struct RoutineTask {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    std::coroutine_handle<> top;   // owned: the routine handed to StartCoroutine
    std::coroutine_handle<> leaf;  // the innermost suspended coroutine, resumed next
    WaitKind wait = WaitKind::None;
    long frame = 0;               // frame in which the wait began
    double resumeAt = 0;          // WaitForSeconds: frame time to resume at
    std::function<bool()> ready;  // Condition: resume once true
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

// Fills in the task's wait record from the current frame clock (RoutineScheduler.cpp).
void BeginWait(RoutineTask& task, WaitKind kind, double seconds = 0, std::function<bool()> ready = {});

}  // namespace detail

class [[nodiscard]] Routine {
public:
    struct promise_type {
        detail::RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct FinalAwaiter {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                    auto& promise = h.promise();
                    if (promise.continuation) {
                        if (promise.task) promise.task->leaf = promise.continuation;
                        return promise.continuation;
                    }
                    return std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return FinalAwaiter{};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine frame over to the scheduler.
    Handle Release() { return std::exchange(handle_, nullptr); }

    // Awaiting a routine runs it as a child of the awaiting routine.
    auto operator co_await() && {
        struct ChildAwaiter {
            Handle child;
            bool await_ready() const noexcept { return !child || child.done(); }
            std::coroutine_handle<> await_suspend(Handle parent) noexcept {
                auto& promise = child.promise();
                promise.task = parent.promise().task;
                promise.continuation = parent;
                if (promise.task) promise.task->leaf = child;
                return child;
            }
            void await_resume() const {
                if (child && child.promise().error) std::rethrow_exception(child.promise().error);
            }
        };
        return ChildAwaiter{handle_};
    }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = nullptr;
    }
    Handle handle_;
};

// Identifies a started routine within its scheduler; 0 is "none".
using RoutineId = std::uint64_t;
// A routine kept by its starter (Component::StartOwnedCoroutine): disposing it stops the routine.
using RoutineHandle = OwnedHandle;

namespace detail {
template <WaitKind Kind>
struct SimpleWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { BeginWait(*h.promise().task, Kind); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes after Update of the next frame.
struct NextFrame : detail::SimpleWait<detail::WaitKind::NextFrame> {};
// Resumes after this frame has been rendered (or the next frame's, if this point is already past).
struct WaitForEndOfFrame : detail::SimpleWait<detail::WaitKind::EndOfFrame> {};

// Resumes after Update of the first later frame whose frame time is at least `seconds` on.
struct WaitForSeconds {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::BeginWait(*h.promise().task, detail::WaitKind::Seconds, seconds);
    }
    void await_resume() const noexcept {}
};

// Resumes after Update of the first frame in which the condition holds (checked once per frame).
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const {
        detail::BeginWait(*h.promise().task, detail::WaitKind::Condition, 0, condition);
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
