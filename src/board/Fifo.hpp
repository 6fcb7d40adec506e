#pragma once
// A first-in first-out queue over one vector that keeps its storage: once it has held as many
// entries as a game asks of it, pushing and popping allocate nothing (a std::deque frees and
// makes blocks as its ends move). The pieces' step queues are these.
//
//   Fifo<int32_t> steps;
//   steps.push_back(3);
//   int32_t next = steps.pop_front();
#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

namespace yut {

template <class T>
class Fifo {
public:
    bool empty() const { return head_ == items_.size(); }
    std::size_t size() const { return items_.size() - head_; }

    void push_back(T value) {
        // Reuse the consumed front instead of growing, once it is at least half the storage.
        if (head_ > 0 && head_ * 2 >= items_.size()) Compact();
        items_.push_back(std::move(value));
    }

    const T& front() const {
        assert(!empty());
        return items_[head_];
    }
    T pop_front() {
        assert(!empty());
        T value = std::move(items_[head_]);
        items_[head_] = T{};
        ++head_;
        if (empty()) clear();
        return value;
    }

    void clear() {
        items_.clear();
        head_ = 0;
    }

    // Entries in queue order.
    auto begin() const { return items_.begin() + static_cast<std::ptrdiff_t>(head_); }
    auto end() const { return items_.end(); }
    const T& operator[](std::size_t i) const { return items_[head_ + i]; }

private:
    void Compact() {
        std::move(items_.begin() + static_cast<std::ptrdiff_t>(head_), items_.end(), items_.begin());
        items_.resize(items_.size() - head_);
        head_ = 0;
    }

    std::vector<T> items_;
    std::size_t head_ = 0;
};

}  // namespace yut
