#pragma once
// Counts heap allocations made by the current thread while a counter is alive, for tests that
// require a code path to allocate nothing (or to refuse input before allocating):
//
//   support::AllocationCounter counter;
//   converter.GetInt32(body);
//   EXPECT_EQ(counter.Count(), 0u);
//
// Global operator new/delete of every test program are replaced (AllocationCounter.cpp) by thin
// forwards to malloc/free that bump a thread-local count while counting is on. Sanitizer builds keep
// the sanitizer's allocator instead; there Available() is false and such tests skip.
#include <cstddef>

namespace support {

class AllocationCounter {
public:
    static bool Available();

    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    std::size_t Count() const;  // allocations since construction
    std::size_t Bytes() const;  // bytes requested since construction

private:
    std::size_t startCount;
    std::size_t startBytes;
};

}  // namespace support
