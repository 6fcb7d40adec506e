/*
 * Tracks the playing loops under one mutex, even while paused, so pausing and resuming become
 * plain Stop and Play calls to the inner output.
 */
#include "PausableAudio.hpp"

namespace yut::capi {

void PausableAudio::Submit(const engine::AudioPlayed& played) {
    std::lock_guard lock(mutex_);
    switch (played.call) {
        case engine::AudioCall::Play: loops_[played.sourceId] = played; break;
        case engine::AudioCall::Stop: loops_.erase(played.sourceId); break;
        case engine::AudioCall::Mute:
            if (auto it = loops_.find(played.sourceId); it != loops_.end()) it->second.muted = played.muted;
            break;
        case engine::AudioCall::OneShot: break;
    }
    // Still under the lock, so the inner output must not call back into this object.
    if (!paused_) inner_->Submit(played);
}

void PausableAudio::Pause() {
    std::lock_guard lock(mutex_);
    if (paused_) return;
    paused_ = true;
    for (const auto& [id, loop] : loops_) {
        // Only the copy becomes a Stop; the stored entry stays a Play for Resume to submit.
        engine::AudioPlayed stop = loop;
        stop.call = engine::AudioCall::Stop;
        inner_->Submit(stop);
    }
}

void PausableAudio::Resume() {
    std::lock_guard lock(mutex_);
    if (!paused_) return;
    paused_ = false;
    for (const auto& [id, loop] : loops_) inner_->Submit(loop);
}

}  // namespace yut::capi
