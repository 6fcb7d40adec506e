/*
 * Routes the replaced forms of global operator new through Allocate, which adds to thread-local
 * tallies while at least one counter is alive on the thread. A counter notes the tallies when it
 * is built and reports the difference since then. It must therefore be read and destroyed on the
 * thread that created it.
 */
#include "support/AllocationCounter.hpp"

#include <cstdlib>
#include <new>

// Under AddressSanitizer the replacement is left out so that the sanitizer keeps its own operator
// new (and its new/delete mismatch checks); counting is then unavailable.
#if defined(__SANITIZE_ADDRESS__)
#define YUT_COUNT_ALLOCATIONS 0
#else
#define YUT_COUNT_ALLOCATIONS 1
#endif

namespace {
// A depth and not a flag, so that the end of an inner counter does not stop an outer one.
thread_local int counting = 0;
// The tallies only grow; resetting them would spoil the start values of counters still alive.
thread_local std::size_t allocations = 0;
thread_local std::size_t allocatedBytes = 0;

#if YUT_COUNT_ALLOCATIONS
void* Allocate(std::size_t size) {
    if (counting > 0) {
        ++allocations;
        allocatedBytes += size;
    }
    // malloc(0) may return null, which would look like exhaustion here, while operator new must
    // return a block even for size 0.
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}
#endif
}  // namespace

#if YUT_COUNT_ALLOCATIONS
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// An exception leaving a noexcept function would end the program, so failure becomes null here.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
// Blocks come from malloc, so each form of delete must use free. Freeing leaves the tallies alone.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
#endif

namespace support {

bool AllocationCounter::Available() { return YUT_COUNT_ALLOCATIONS != 0; }
AllocationCounter::AllocationCounter() : startCount(allocations), startBytes(allocatedBytes) { ++counting; }
AllocationCounter::~AllocationCounter() { --counting; }
std::size_t AllocationCounter::Count() const { return allocations - startCount; }
std::size_t AllocationCounter::Bytes() const { return allocatedBytes - startBytes; }

}  // namespace support
