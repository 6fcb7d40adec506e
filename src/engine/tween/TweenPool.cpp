#include "engine/tween/TweenPool.hpp"

#include <algorithm>

namespace engine {

TweenPool::~TweenPool() {
    // No callbacks from here on: what they would reach may already be gone.
    for (auto& record : records_) {
        record->onKill = nullptr;
    }
}

// Each record has its own allocation, so its address holds when the vector grows, and so do the
// raw pointers in the running list.
Tween& TweenPool::Acquire() {
    Tween* tween = nullptr;
    if (!free_.empty()) {
        tween = records_[free_.back()].get();
        free_.pop_back();
    } else {
        records_.push_back(std::make_unique<Tween>());
        tween = records_.back().get();
        tween->index = static_cast<std::uint32_t>(records_.size() - 1);
    }
    tween->inUse = true;
    tween->ease = defaultEase;
    running_.push_back(tween);
    return *tween;
}

// A killed record is refused even before Compact frees it, so its handles go stale at once.
Tween* TweenPool::Find(std::uint32_t index, std::uint32_t generation) const {
    if (index >= records_.size()) return nullptr;
    Tween* tween = records_[index].get();
    return tween->inUse && !tween->killed && tween->generation == generation ? tween : nullptr;
}

void TweenPool::Advance(double dt) {
    // A call from inside a callback returns here, so no tween is stepped twice and Compact can't
    // shrink the list under the loop.
    if (advancing_) return;
    advancing_ = true;
    // By index: callbacks may make tweens, which join this same step.
    for (std::size_t i = 0; i < running_.size(); ++i) {
        Tween* tween = running_[i];
        if (tween->owner || tween->killed) continue;
        tween->Advance(dt);
    }
    advancing_ = false;
    Compact();
}

int TweenPool::KillTweensOf(const void* key, bool complete) {
    // A null key would otherwise match records that have no target key.
    if (!key) return 0;
    int killed = 0;
    for (std::size_t i = 0; i < running_.size(); ++i) {
        Tween* tween = running_[i];
        if (tween->owner || tween->killed || tween->targetKey != key) continue;
        tween->Kill(complete);
        ++killed;
    }
    return killed;
}

int TweenPool::KillAll(bool complete) {
    int killed = 0;
    for (std::size_t i = 0; i < running_.size(); ++i) {
        Tween* tween = running_[i];
        if (tween->owner || tween->killed) continue;
        tween->Kill(complete);
        ++killed;
    }
    return killed;
}

std::size_t TweenPool::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(running_.begin(), running_.end(), [](const Tween* t) { return !t->owner && !t->killed; }));
}

void TweenPool::Compact() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < running_.size(); ++i) {
        Tween* tween = running_[i];
        // Freed already in this pass, with a sequence released before it: kept, the record would
        // be stepped (and killed) while free, or twice a frame once it is handed out again.
        if (!tween->inUse) continue;
        if (tween->owner) continue;  // its sequence steps it (and frees it)
        if (tween->killed) {
            Release(*tween);
            continue;
        }
        running_[kept++] = tween;
    }
    running_.resize(kept);
}

void TweenPool::Release(Tween& tween) {
    // Children go first, while the items still name them; the recursion covers sequences within
    // sequences.
    for (Tween::Item& item : tween.items) {
        if (item.child) Release(*item.child);
    }
    // Reset has to keep the index, as the next line puts it on the free list.
    tween.Reset();
    free_.push_back(tween.index);
}

}  // namespace engine
