#pragma once
// A value that tells its subscribers when it changes. A new subscriber gets the current value at
// once; setting an equal value (==; shared pointers compare by identity) notifies nobody.
//
//   ReactiveProperty<bool> IsMyTurn{false};
//   IsMyTurn.Subscribe([this](bool mine) { glow.SetActive(mine); }).AddTo(*this);
//   IsMyTurn.SetValue(true);
#include <memory>
#include <utility>

#include "engine/reactive/Subject.hpp"

namespace engine {

template <class T>
class ReactiveProperty : public ObservableOperators<ReactiveProperty<T>, T> {
public:
    ReactiveProperty() : state_(std::make_shared<State>()) {}
    explicit ReactiveProperty(T initial) : state_(std::make_shared<State>()) { state_->value = std::move(initial); }
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    const T& Value() const { return state_->value; }

    void SetValue(T value) {
        if (state_->value == value) return;
        SetValueAndForceNotify(std::move(value));
    }
    void SetValueAndForceNotify(T value) {
        state_->value = std::move(value);
        // Notify with a copy: a subscriber may set the property again.
        const T current = state_->value;
        state_->observers->Next(current);
    }

    Subscription Subscribe(Observer<T> observer) const { return AsObservable().Subscribe(std::move(observer)); }
    Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted = {}) const {
        return Subscribe(Observer<T>{std::move(onNext), std::move(onCompleted)});
    }

    Observable<T> AsObservable() const {
        return Observable<T>([state = state_](Observer<T> observer) {
            const T current = state->value;
            auto sub = detail::ObserverList<T>::Add(state->observers, observer);
            observer.Next(current);
            return sub;
        });
    }

    bool HasObservers() const { return state_->observers->size() > 0; }

private:
    struct State {
        T value{};
        std::shared_ptr<detail::ObserverList<T>> observers = std::make_shared<detail::ObserverList<T>>();
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
