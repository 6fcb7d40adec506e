#pragma once
// The records of every tween of a runtime, reused: a killed record goes back to a free list after
// the frame's step and the next tween takes it, so making tweens in a steady game allocates
// nothing once the pool has grown to the most tweens alive at once, and stepping them never does.
//
// Records run in the order they were made. Killed records are freed only at the end of a step,
// never while a callback of theirs may still be running. A record made during the step (in a callback) takes
// its start values in the same step; like every new, restarted or resumed tween, its clock runs
// from the next frame.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/Tween.hpp"

namespace engine {

class TweenPool {
public:
    TweenPool() = default;
    ~TweenPool();
    TweenPool(const TweenPool&) = delete;
    TweenPool& operator=(const TweenPool&) = delete;

    // A blank record, running, with the pool's default ease.
    Tween& Acquire();
    // The record in `index` if it still has this generation and was not killed.
    Tween* Find(std::uint32_t index, std::uint32_t generation) const;

    void Advance(double dt);

    // Top-level tweens (not those inside sequences) whose target is `key`; returns how many.
    int KillTweensOf(const void* key, bool complete = false);
    int KillAll(bool complete = false);

    // Tweens and sequences alive at the top level.
    std::size_t ActiveCount() const;
    // Records made so far (alive or free).
    std::size_t RecordCount() const { return records_.size(); }

    Ease defaultEase = Ease::OutQuad;

private:
    void Compact();
    void Release(Tween& tween);

    std::vector<std::unique_ptr<Tween>> records_;
    std::vector<std::uint32_t> free_;
    std::vector<Tween*> running_;  // top level, in the order made
    bool advancing_ = false;
};

}  // namespace engine
