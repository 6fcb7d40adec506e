#pragma once
// One process's share of a load run: its rooms' clients on `threads` io_contexts, started along
// the ramp, and, when asked, the admission burst. Run() returns once every client is done or the
// deadline has passed (what is still playing then counts as unfinished).
//
//   LoadRun run(options, /*firstRoom=*/0, /*rooms=*/options.rooms, options.admit);
//   LoadResult result = run.Run([](const LoadProgress& p) { print(p); });
#include "load/LoadClient.hpp"
#include "load/LoadOptions.hpp"

#include <functional>

namespace yut::load {

class LoadRun {
public:
    // Rooms [firstRoom, firstRoom + rooms) of the whole run, and `admit` admission clients.
    LoadRun(const LoadOptions& options, int firstRoom, int rooms, int admit);

    // `progress` is called about every 100 ms from the calling thread; `admitNow` is asked as often
    // whether the admission burst may start (by default: once every room client has entered a room).
    LoadResult Run(const std::function<void(const LoadProgress&, int64_t entered)>& progress,
                   std::function<bool()> admitNow = {});

    const SharedCounters& Counters() const { return counters_; }

private:
    LoadOptions options_;
    int firstRoom_;
    int rooms_;
    int admit_;
    SharedCounters counters_;
};

}  // namespace yut::load
