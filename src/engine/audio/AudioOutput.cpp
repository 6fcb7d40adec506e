#include "engine/audio/AudioOutput.hpp"

namespace engine {

namespace {
std::mutex currentMutex;
std::shared_ptr<AudioOutput>& CurrentSlot() {
    static std::shared_ptr<AudioOutput> current = std::make_shared<RecordingAudioOutput>();
    return current;
}
}  // namespace

std::shared_ptr<AudioOutput> AudioOutput::Current() {
    std::lock_guard lock(currentMutex);
    return CurrentSlot();
}

void AudioOutput::Install(std::shared_ptr<AudioOutput> output) {
    std::lock_guard lock(currentMutex);
    CurrentSlot() = output ? std::move(output) : std::make_shared<RecordingAudioOutput>();
}

void RecordingAudioOutput::Submit(const AudioPlayed& played) {
    std::lock_guard lock(mutex_);
    // A headless run plays for hours; keep the recent past only.
    constexpr std::size_t kLimit = 4096;
    if (played_.size() >= kLimit) played_.erase(played_.begin(), played_.begin() + kLimit / 2);
    played_.push_back(played);
}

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
