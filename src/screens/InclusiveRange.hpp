#pragma once
// The whole numbers from one end to the other, both included, counting up or down:
// InclusiveRange(2, 5) is 2 3 4 5, InclusiveRange(5, 2) is 5 4 3 2, InclusiveRange(3, 3) is 3.
// Lazy and reusable: every walk starts again at `from`.
//
//   for (int seat : SceneObjectExtensions::To(0, 3)) ...
//   auto e = range.GetEnumerator();
//   while (e.MoveNext()) use(e.Current());
//   e.Reset();                     // throws NotSupportedError: an enumerator runs once
#include <cstdint>
#include <iterator>
#include <stdexcept>

namespace Kestrane::Common::Extensions {

// An operation this kind of object does not offer.
class NotSupportedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class InclusiveRange {
public:
    InclusiveRange(int from, int to) : from_(from), to_(to) {}

    int from() const { return from_; }
    int to() const { return to_; }
    // How many values the range holds (at least 1).
    std::int64_t size() const { return (to_ >= from_ ? std::int64_t{to_} - from_ : std::int64_t{from_} - to_) + 1; }

    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = int;
        using difference_type = std::ptrdiff_t;
        using reference = int;
        using pointer = void;

        iterator() = default;
        int operator*() const { return static_cast<int>(value_); }
        iterator& operator++() {
            value_ += step_;
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a.value_ == b.value_; }

    private:
        friend class InclusiveRange;
        iterator(std::int64_t value, int step) : value_(value), step_(step) {}
        // 64 bits, so the end one past INT_MAX (or INT_MIN) is representable.
        std::int64_t value_ = 0;
        int step_ = 1;
    };

    iterator begin() const { return {from_, Step()}; }
    iterator end() const { return {std::int64_t{to_} + Step(), Step()}; }

    // A one-pass walk in the style of MoveNext / Current.
    class Enumerator {
    public:
        explicit Enumerator(const InclusiveRange& range) : next_(range.begin()), end_(range.end()) {}
        bool MoveNext() {
            if (next_ == end_) return false;
            current_ = *next_;
            ++next_;
            return true;
        }
        int Current() const { return current_; }
        [[noreturn]] void Reset() { throw NotSupportedError("an enumerator of InclusiveRange cannot be reset"); }

    private:
        iterator next_;
        iterator end_;
        int current_ = 0;
    };
    Enumerator GetEnumerator() const { return Enumerator(*this); }

private:
    int Step() const { return from_ < to_ ? 1 : -1; }

    int from_;
    int to_;
};

}  // namespace Kestrane::Common::Extensions
