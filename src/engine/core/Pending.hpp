#pragma once
// A result that arrives later, once: a value or an error. Thread-safe: the network thread may
// complete it while the main thread waits in a routine.
//
//   engine::Pending<std::shared_ptr<LoginData>> login = client.RequestLogin(token);
//   auto data = co_await login;            // inside a Routine: resumes on the main thread within
//                                          // the frame the result is set or the next; throws the error
//   login.OnDone([](const auto& p) { ... });
//
// Copies share the same result.
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Routine.hpp"

namespace engine {

template <class T>
class Pending {
public:
    Pending() : state_(std::make_shared<State>()) {}

    // Completes with a value; false (and nothing changes) when already complete.
    bool SetResult(T value) {
        std::vector<std::function<void()>> callbacks;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->done) return false;
            state_->value.emplace(std::move(value));
            state_->done = true;
            callbacks.swap(state_->callbacks);
        }
        for (auto& cb : callbacks) cb();
        return true;
    }

    // Completes with an error; false (and nothing changes) when already complete.
    bool SetError(std::exception_ptr error) {
        std::vector<std::function<void()>> callbacks;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->done) return false;
            state_->error = std::move(error);
            state_->done = true;
            callbacks.swap(state_->callbacks);
        }
        for (auto& cb : callbacks) cb();
        return true;
    }

    bool IsDone() const { return state_->done.load(); }
    bool HasError() const {
        std::lock_guard lock(state_->mutex);
        return state_->done && state_->error != nullptr;
    }

    // The value; rethrows the error; std::logic_error while still pending.
    const T& Get() const {
        std::lock_guard lock(state_->mutex);
        if (!state_->done) throw std::logic_error("Pending result read before it completed");
        if (state_->error) std::rethrow_exception(state_->error);
        return *state_->value;
    }

    // Calls `callback` once complete: at once if already complete, otherwise on the thread that
    // completes it. The callback takes either nothing or the Pending itself.
    template <class F>
    void OnDone(F callback) {
        std::function<void()> call;
        if constexpr (std::is_invocable_v<F&, const Pending&>) {
            // A weak link: a result that never completes must not keep itself alive.
            call = [weak = std::weak_ptr<State>(state_), cb = std::move(callback)]() mutable {
                if (auto state = weak.lock()) cb(Pending(std::move(state)));
            };
        } else {
            call = std::move(callback);
        }
        {
            std::lock_guard lock(state_->mutex);
            if (!state_->done) {
                state_->callbacks.push_back(std::move(call));
                return;
            }
        }
        call();
    }

    auto operator co_await() const {
        struct Awaiter {
            Pending pending;
            bool await_ready() const { return pending.IsDone(); }
            void await_suspend(Routine::Handle h) const {
                detail::BeginWait(*h.promise().task, detail::WaitKind::Condition, 0,
                                  [state = pending.state_] { return state->done.load(); });
            }
            T await_resume() const { return pending.Get(); }
        };
        return Awaiter{*this};
    }

private:
    struct State;
    explicit Pending(std::shared_ptr<State> state) : state_(std::move(state)) {}

    struct State {
        mutable std::mutex mutex;
        std::atomic<bool> done{false};
        std::optional<T> value;
        std::exception_ptr error;
        std::vector<std::function<void()>> callbacks;
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
