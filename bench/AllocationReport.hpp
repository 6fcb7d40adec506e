#pragma once
// The "allocs/frame" counter of a benchmark, from the tests' allocation counter; left out where
// the counter cannot count (sanitizer builds).
#include <cstddef>
#include <cstdint>

#include <benchmark/benchmark.h>

#include "support/AllocationCounter.hpp"

namespace bench {

inline void ReportAllocations(benchmark::State& state, std::size_t allocations, std::int64_t frames) {
    if (!support::AllocationCounter::Available()) return;
    state.counters["allocs/frame"] =
        benchmark::Counter(frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0);
}

}  // namespace bench
