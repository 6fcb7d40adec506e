/*
 * Connects audio sources to the runtime's installed output and provides the default one, which
 * records calls in a list under a mutex.
 */
#include "engine/audio/AudioOutput.hpp"

#include "engine/core/Runtime.hpp"

namespace engine {

std::unique_ptr<AudioOutput> AudioOutput::CreateDefault() { return std::make_unique<RecordingAudioOutput>(); }

std::shared_ptr<AudioOutput> AudioOutput::Current() { return CurrentServices().Shared<AudioOutput>(); }

// A null output installs a fresh recording one.
void AudioOutput::Install(std::shared_ptr<AudioOutput> output) {
    CurrentServices().Install<AudioOutput>(output ? std::move(output) : std::make_shared<RecordingAudioOutput>());
}

void RecordingAudioOutput::Submit(const AudioPlayed& played) {
    std::lock_guard lock(mutex_);
    // A headless run plays for hours; keep the recent past only.
    constexpr std::size_t kLimit = 4096;
    // On reaching 4096 entries the oldest 2048 go at once, so the cost of moving the rest is paid
    // once per 2048 calls.
    if (played_.size() >= kLimit) played_.erase(played_.begin(), played_.begin() + kLimit / 2);
    played_.push_back(played);
}

// Returns a copy, so the caller can read it while other threads submit.
std::vector<AudioPlayed> RecordingAudioOutput::Played() const {
    std::lock_guard lock(mutex_);
    return played_;
}

std::vector<AudioPlayed> RecordingAudioOutput::OneShots() const {
    std::lock_guard lock(mutex_);
    std::vector<AudioPlayed> oneShots;
    for (const auto& p : played_) {
        if (p.call == AudioCall::OneShot) oneShots.push_back(p);
    }
    return oneShots;
}

void RecordingAudioOutput::Clear() {
    std::lock_guard lock(mutex_);
    played_.clear();
}

}  // namespace engine
