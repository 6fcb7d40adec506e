#pragma once
// The whole load run as `yut load` and the benchmark start it: in this process when procs is 1,
// else spread over `procs` child processes, each with its share of the rooms, while this process
// runs the admission burst, prints one progress line a second and merges the children's results.
#include "load/LoadOptions.hpp"
#include "load/LoadResult.hpp"

#include <functional>
#include <string>

namespace yut::load {

// `progressLine` receives a progress line about once a second when options.progress is set.
LoadResult RunLoad(const LoadOptions& options, const std::function<void(const std::string&)>& progressLine);

std::string FormatProgress(double seconds, const LoadProgress& progress, int64_t clients);

}  // namespace yut::load
