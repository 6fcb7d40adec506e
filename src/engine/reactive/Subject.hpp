#pragma once
// A stream that code pushes values into; every current subscriber receives them in the order it
// subscribed.
//
//   Subject<int> damage;
//   auto sub = damage.Where([](int d) { return d > 10; }).Subscribe(ShowBigHit);
//   damage.OnNext(25);
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/reactive/Observable.hpp"

namespace engine {

namespace detail {

// Subscribers of one source. The list is replaced, never changed in place, when a subscriber
// comes or goes; a notification walks the list it started with (a shared pointer copy, no
// allocation) and skips those disposed meanwhile. Values that change every frame (a gauge) notify
// without touching the heap.
template <class T>
class ObserverList {
public:
    struct Entry {
        Observer<T> observer;
        bool active = true;
    };

    static Subscription Add(const std::shared_ptr<ObserverList>& list, Observer<T> observer) {
        auto entry = std::make_shared<Entry>(Entry{std::move(observer)});
        auto grown = std::make_shared<Entries>(*list->entries_);
        grown->push_back(entry);
        list->entries_ = std::move(grown);
        return Subscription([weak = std::weak_ptr<ObserverList>(list), entry] {
            entry->active = false;
            if (auto l = weak.lock()) l->Remove(entry);
        });
    }

    void Next(const T& value) const {
        const std::shared_ptr<const Entries> snapshot = entries_;
        for (const auto& e : *snapshot) {
            if (e->active) e->observer.Next(value);
        }
    }

    void Completed() {
        const std::shared_ptr<const Entries> snapshot = std::exchange(entries_, std::make_shared<Entries>());
        for (const auto& e : *snapshot) {
            if (e->active) {
                e->active = false;
                e->observer.Completed();
            }
        }
    }

    std::size_t size() const { return entries_->size(); }

private:
    using Entries = std::vector<std::shared_ptr<Entry>>;

    void Remove(const std::shared_ptr<Entry>& entry) {
        if (std::find(entries_->begin(), entries_->end(), entry) == entries_->end()) return;
        auto shrunk = std::make_shared<Entries>(*entries_);
        std::erase(*shrunk, entry);
        entries_ = std::move(shrunk);
    }

    std::shared_ptr<const Entries> entries_ = std::make_shared<Entries>();
};

}  // namespace detail

template <class T>
class Subject : public ObservableOperators<Subject<T>, T> {
public:
    Subject() = default;
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    void OnNext(const T& value) {
        if (!state_->completed) state_->observers->Next(value);
    }
    void OnCompleted() {
        if (state_->completed) return;
        state_->completed = true;
        state_->observers->Completed();
    }

    Subscription Subscribe(Observer<T> observer) const { return AsObservable().Subscribe(std::move(observer)); }
    Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted = {}) const {
        return Subscribe(Observer<T>{std::move(onNext), std::move(onCompleted)});
    }

    Observable<T> AsObservable() const {
        return Observable<T>([state = state_](Observer<T> observer) {
            if (state->completed) {
                observer.Completed();
                return Subscription();
            }
            return detail::ObserverList<T>::Add(state->observers, std::move(observer));
        });
    }

    bool HasObservers() const { return state_->observers->size() > 0; }

private:
    struct State {
        std::shared_ptr<detail::ObserverList<T>> observers = std::make_shared<detail::ObserverList<T>>();
        bool completed = false;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
