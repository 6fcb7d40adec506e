#pragma once
// Streams of values over time, with a few operators and frame-clock sources.
//
//   Observable<>::Interval(5.0).Subscribe([this](long) { SendHeartbeat(); }).AddTo(*this);
//   turn.Where([](const Turn& t) { return t.mine; })
//       .Select([](const Turn& t) { return t.seconds; })
//       .DistinctUntilChanged()
//       .Subscribe([this](int s) { timer.Restart(s); }).AddTo(*this);
//
// An Observable is a recipe: each Subscribe starts its own run of the chain. Sources and delays
// run on the frame clock (the running Runtime's frame time, checked once per frame in the
// timers/tweens phase), so tests drive them by stepping frames. The frame-clock sources live on
// every Observable type; write them as Observable<>::Timer(2.0) (their values are `long`).
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/reactive/FrameSources.hpp"
#include "engine/reactive/Subscription.hpp"

namespace engine {

// The value of streams that only say "it happened".
struct Unit {
    friend bool operator==(Unit, Unit) { return true; }
};

template <class T>
struct Observer {
    std::function<void(const T&)> onNext;
    std::function<void()> onCompleted;

    void Next(const T& value) const {
        if (onNext) onNext(value);
    }
    void Completed() const {
        if (onCompleted) onCompleted();
    }
};

template <class T = long>
class Observable {
public:
    using value_type = T;
    using SubscribeFn = std::function<Subscription(Observer<T>)>;

    // A stream that never emits.
    Observable() = default;
    explicit Observable(SubscribeFn subscribe) : subscribe_(std::make_shared<SubscribeFn>(std::move(subscribe))) {}

    Subscription Subscribe(Observer<T> observer) const {
        return subscribe_ ? (*subscribe_)(std::move(observer)) : Subscription();
    }
    Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted = {}) const {
        return Subscribe(Observer<T>{std::move(onNext), std::move(onCompleted)});
    }

    const Observable& AsObservable() const { return *this; }

    template <class P>
    Observable Where(P predicate) const {
        return Observable([source = *this, predicate](Observer<T> down) {
            return source.Subscribe(
                [down, predicate](const T& v) {
                    if (predicate(v)) down.Next(v);
                },
                [down] { down.Completed(); });
        });
    }

    template <class F, class R = std::decay_t<std::invoke_result_t<F&, const T&>>>
    Observable<R> Select(F selector) const {
        return Observable<R>([source = *this, selector](Observer<R> down) {
            return source.Subscribe([down, selector](const T& v) { down.Next(selector(v)); },
                                    [down] { down.Completed(); });
        });
    }

    // Drops a value equal (==) to the one before it.
    Observable DistinctUntilChanged() const {
        return Observable([source = *this](Observer<T> down) {
            auto last = std::make_shared<std::optional<T>>();
            return source.Subscribe(
                [down, last](const T& v) {
                    if (*last && **last == v) return;
                    *last = v;
                    down.Next(v);
                },
                [down] { down.Completed(); });
        });
    }

    Observable Skip(int count) const {
        return Observable([source = *this, count](Observer<T> down) {
            auto seen = std::make_shared<int>(0);
            return source.Subscribe(
                [down, seen, count](const T& v) {
                    if ((*seen)++ >= count) down.Next(v);
                },
                [down] { down.Completed(); });
        });
    }

    // The first value, then completion; the source is let go at once.
    Observable First() const {
        return Observable([source = *this](Observer<T> down) {
            struct State {
                bool done = false;
                Subscription upstream;
            };
            auto state = std::make_shared<State>();
            state->upstream = source.Subscribe(
                [down, state](const T& v) {
                    if (state->done) return;
                    state->done = true;
                    down.Next(v);
                    down.Completed();
                    state->upstream.Dispose();
                },
                [down, state] {
                    if (state->done) return;
                    state->done = true;
                    down.Completed();
                });
            // A source that emitted during Subscribe (a reactive property) is done already.
            if (state->done) state->upstream.Dispose();
            return Subscription([state] {
                state->done = true;
                state->upstream.Dispose();
            });
        });
    }

    // Each value `seconds` of frame time later.
    Observable Delay(double seconds) const {
        return Observable([source = *this, seconds](Observer<T> down) {
            struct State {
                std::deque<std::pair<double, T>> queue;
                bool sourceCompleted = false;
                bool completed = false;
            };
            auto state = std::make_shared<State>();
            Subscription tick = detail::EveryFrame([state, down] {
                const double now = detail::FrameTime();
                while (!state->queue.empty() && now + detail::kFrameTimeSlack >= state->queue.front().first) {
                    T value = std::move(state->queue.front().second);
                    state->queue.pop_front();
                    down.Next(value);
                }
                if (state->sourceCompleted && state->queue.empty() && !state->completed) {
                    state->completed = true;
                    down.Completed();
                }
            });
            Subscription upstream = source.Subscribe(
                [state, seconds](const T& v) { state->queue.emplace_back(detail::FrameTime() + seconds, v); },
                [state] { state->sourceCompleted = true; });
            return Subscription::Combine(std::move(upstream), std::move(tick));
        });
    }

    // Pairs the n-th values of both streams through `selector`; completes when either side has
    // completed and has nothing left to pair.
    template <class U, class F, class R = std::decay_t<std::invoke_result_t<F&, const T&, const U&>>>
    Observable<R> Zip(const Observable<U>& other, F selector) const {
        return Observable<R>([left = *this, right = other, selector](Observer<R> down) {
            struct State {
                std::deque<T> lefts;
                std::deque<U> rights;
                bool leftDone = false;
                bool rightDone = false;
                bool completed = false;
            };
            auto state = std::make_shared<State>();
            auto drain = [state, down, selector] {
                while (!state->lefts.empty() && !state->rights.empty()) {
                    T l = std::move(state->lefts.front());
                    U r = std::move(state->rights.front());
                    state->lefts.pop_front();
                    state->rights.pop_front();
                    down.Next(selector(l, r));
                }
                const bool exhausted =
                    (state->leftDone && state->lefts.empty()) || (state->rightDone && state->rights.empty());
                if (exhausted && !state->completed) {
                    state->completed = true;
                    down.Completed();
                }
            };
            Subscription a = left.Subscribe(
                [state, drain](const T& v) {
                    state->lefts.push_back(v);
                    drain();
                },
                [state, drain] {
                    state->leftDone = true;
                    drain();
                });
            Subscription b = right.Subscribe(
                [state, drain](const U& v) {
                    state->rights.push_back(v);
                    drain();
                },
                [state, drain] {
                    state->rightDone = true;
                    drain();
                });
            return Subscription::Combine(std::move(a), std::move(b));
        });
    }

    template <class U>
    Observable<std::pair<T, U>> Zip(const Observable<U>& other) const {
        return Zip(other, [](const T& l, const U& r) { return std::pair<T, U>(l, r); });
    }

    // ---- frame-clock sources ----

    // The frame count, once every frame.
    static Observable<long> EveryUpdate() {
        return Observable<long>(
            [](Observer<long> down) { return detail::EveryFrame([down] { down.Next(detail::FrameCount()); }); });
    }

    // 0 once, `dueSeconds` of frame time after subscribing, then completion.
    static Observable<long> Timer(double dueSeconds) { return Periodic(dueSeconds, 0, false); }

    // 0, 1, 2, ...: the first `dueSeconds` after subscribing, then every `periodSeconds`.
    static Observable<long> Timer(double dueSeconds, double periodSeconds) {
        return Periodic(dueSeconds, periodSeconds, false);
    }

    // 0, 1, 2, ... every `periodSeconds`; with firstAtOnce the 0 comes during Subscribe.
    static Observable<long> Interval(double periodSeconds, bool firstAtOnce = false) {
        return Periodic(periodSeconds, periodSeconds, firstAtOnce);
    }

private:
    // period 0: a single shot. At most one tick per frame; after a long frame the missed ticks are
    // dropped rather than delivered in a burst.
    static Observable<long> Periodic(double due, double period, bool firstAtOnce) {
        return Observable<long>([due, period, firstAtOnce](Observer<long> down) {
            struct State {
                double next = 0;
                long count = 0;
                bool finished = false;
                Subscription tick;
            };
            auto state = std::make_shared<State>();
            const double start = detail::FrameTime();
            state->next = start + due;
            if (firstAtOnce) {
                down.Next(state->count++);
                if (period <= 0) {
                    down.Completed();
                    return Subscription();
                }
                state->next = start + period;
            }
            state->tick = detail::EveryFrame([state, down, period] {
                if (state->finished) return;
                const double now = detail::FrameTime();
                if (now + detail::kFrameTimeSlack < state->next) return;
                down.Next(state->count++);
                if (period <= 0) {
                    state->finished = true;
                    down.Completed();
                    state->tick.Dispose();
                    return;
                }
                state->next += period;
                if (state->next <= now + detail::kFrameTimeSlack) state->next = now + period;
            });
            return Subscription([state] {
                state->finished = true;
                state->tick.Dispose();
            });
        });
    }

    std::shared_ptr<const SubscribeFn> subscribe_;
};

// Operators on anything that offers AsObservable() (subjects, reactive properties).
template <class Derived, class T>
class ObservableOperators {
public:
    template <class P>
    Observable<T> Where(P predicate) const {
        return Self().Where(std::move(predicate));
    }
    template <class F>
    auto Select(F selector) const {
        return Self().Select(std::move(selector));
    }
    Observable<T> DistinctUntilChanged() const { return Self().DistinctUntilChanged(); }
    Observable<T> Skip(int count) const { return Self().Skip(count); }
    Observable<T> First() const { return Self().First(); }
    Observable<T> Delay(double seconds) const { return Self().Delay(seconds); }
    template <class U, class F>
    auto Zip(const Observable<U>& other, F selector) const {
        return Self().Zip(other, std::move(selector));
    }
    template <class U>
    auto Zip(const Observable<U>& other) const {
        return Self().Zip(other);
    }

private:
    Observable<T> Self() const { return static_cast<const Derived&>(*this).AsObservable(); }
};

}  // namespace engine
