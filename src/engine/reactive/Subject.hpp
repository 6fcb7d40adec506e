#pragma once
// A stream that code pushes values into; every current subscriber receives them in the order it
// subscribed.
//
//   Subject<int> damage;
//   auto sub = damage.Where([](int d) { return d > 10; }).Subscribe(ShowBigHit);
//   damage.OnNext(25);
#include <memory>
#include <vector>

#include "engine/reactive/Observable.hpp"

namespace engine {

namespace detail {

// Subscribers of one source; notification walks a copy and skips those disposed meanwhile.
template <class T>
class ObserverList {
public:
    struct Entry {
        Observer<T> observer;
        bool active = true;
    };

    static Subscription Add(const std::shared_ptr<ObserverList>& list, Observer<T> observer) {
        auto entry = std::make_shared<Entry>(Entry{std::move(observer)});
        list->entries_.push_back(entry);
        return Subscription([weak = std::weak_ptr<ObserverList>(list), entry] {
            entry->active = false;
            if (auto l = weak.lock()) std::erase(l->entries_, entry);
        });
    }

    void Next(const T& value) const {
        const auto snapshot = entries_;
        for (const auto& e : snapshot) {
            if (e->active) e->observer.Next(value);
        }
    }

    void Completed() {
        auto snapshot = std::move(entries_);
        entries_.clear();
        for (const auto& e : snapshot) {
            if (e->active) {
                e->active = false;
                e->observer.Completed();
            }
        }
    }

    std::size_t size() const { return entries_.size(); }

private:
    std::vector<std::shared_ptr<Entry>> entries_;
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
