/*
 * Keeps a vector and two subjects in step: a change is made to the vector first and announced
 * afterwards, so a callback that reads the collection finds the new state. Items added before a
 * subscription are not replayed to it.
 */
#pragma once
// A list that reports additions (index and value) and resets (Clear).
//
//   ReactiveCollection<std::string> lines;
//   lines.ObserveAdd().Subscribe([](const CollectionAddEvent<std::string>& e) { Show(e.index, e.value); });
//   lines.Add("hello");
#include <vector>

#include "engine/reactive/Subject.hpp"

namespace engine {

template <class T>
struct CollectionAddEvent {
    int index;
    T value;
};

template <class T>
class ReactiveCollection {
public:
    ReactiveCollection() = default;
    ReactiveCollection(const ReactiveCollection&) = delete;
    ReactiveCollection& operator=(const ReactiveCollection&) = delete;

    void Add(T value) {
        items_.push_back(std::move(value));
        const int index = Count() - 1;
        // The event carries its own copy of the value, so a subscriber may call Add or Clear from
        // its callback without spoiling the event for those after it.
        added_.OnNext(CollectionAddEvent<T>{index, items_.back()});
    }
    void Clear() {
        items_.clear();
        // Sent even when the list was already empty.
        reset_.OnNext(Unit{});
    }

    int Count() const { return static_cast<int>(items_.size()); }
    const T& operator[](int index) const { return items_[static_cast<std::size_t>(index)]; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    Observable<CollectionAddEvent<T>> ObserveAdd() const { return added_.AsObservable(); }
    Observable<Unit> ObserveReset() const { return reset_.AsObservable(); }

private:
    std::vector<T> items_;
    Subject<CollectionAddEvent<T>> added_;
    Subject<Unit> reset_;
};

}  // namespace engine
