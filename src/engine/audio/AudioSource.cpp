/*
 * Reports what a source does to the current AudioOutput as AudioCall records, each carrying the
 * object's name, the clip's name, the mute flag and the source's id. playing_ covers only the
 * loop: Play sets it, Stop clears it, and one-shots leave it alone.
 */
#include "engine/audio/AudioSource.hpp"

#include "engine/audio/AudioOutput.hpp"
#include "engine/core/Object.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/ComponentRegistry.hpp"

namespace engine {

void AudioSource::Play() {
    if (!clip) return;
    playing_ = true;
    AudioOutput::Current()->Submit({AudioCall::Play, gameObject().name, clip->name(), mute, id_});
}

void AudioSource::Stop() {
    // OnDisable also lands here for sources that never played; they submit nothing.
    if (!playing_) return;
    playing_ = false;
    // clip is a public field and may have been cleared since Play, hence the empty-name fallback.
    AudioOutput::Current()->Submit({AudioCall::Stop, gameObject().name, clip ? clip->name() : "", mute, id_});
}

void AudioSource::SetMute(bool muted) {
    if (mute == muted) return;
    mute = muted;
    if (playing_)
        AudioOutput::Current()->Submit({AudioCall::Mute, gameObject().name, clip ? clip->name() : "", mute, id_});
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot) {
    if (!oneShot) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("Cannot play {} on the disabled audio source of {}", oneShot->name(), gameObject().name);
        return;
    }
    AudioOutput::Current()->Submit({AudioCall::OneShot, gameObject().name, oneShot->name(), mute, id_});
}

void AudioSource::OnDisable() { Stop(); }

std::uint64_t AudioSource::NextId() {
    static std::uint64_t last = 0;  // sources are made on the main thread only
    return ++last;
}

}  // namespace engine

YUT_COMPONENT(engine::AudioSource, clip, mute);
