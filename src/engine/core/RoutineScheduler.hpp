#pragma once
// Keeps the started routines and resumes them at their frame points (see Routine.hpp).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Routine.hpp"

namespace engine {

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineId Start(Component& owner, Routine routine);
    void Stop(Component& owner, RoutineId id);
    void StopAll(Component& owner);

    // After Update: routines waiting for the next frame, for seconds or for a condition.
    void RunFrame();
    // After rendering: routines waiting for the end of the frame.
    void RunEndOfFrame();
    // Destroys every routine frame (runtime teardown).
    void Clear();

    std::size_t runningCount() const;

private:
    void Resume(detail::RoutineTask& task);
    void Finish(detail::RoutineTask& task);
    // The routines as they are when a walk begins (call after ++depth_).
    const std::vector<detail::RoutineTask*>& Snapshot();
    void Compact();

    std::vector<std::unique_ptr<detail::RoutineTask>> tasks_;
    std::vector<std::vector<detail::RoutineTask*>> snapshots_;  // by walk depth
    std::uint64_t lastId_ = 0;
    int depth_ = 0;
};

}  // namespace engine
