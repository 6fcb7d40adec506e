/*
 * Plays one-shot clips through an audio source that is looked up on first need and then kept;
 * Start does the lookup early, so a missing source is logged even if nothing is played.
 */
#include "match/SoundManager.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Object.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/ComponentRegistry.hpp"

namespace yut {

void SoundManager::Start() { Source(); }

engine::AudioSource* SoundManager::Source() {
    // While no source is found, each call searches and logs again.
    if (auto* source = audioSource.get()) return source;
    audioSource = gameObject().GetComponent<engine::AudioSource>();
    if (!audioSource) engine::Log::Error("SoundManager: the object {} carries no audio source", gameObject().name);
    return audioSource.get();
}

void SoundManager::Play(const engine::AudioClipPtr& clip) {
    if (!SoundEnable) return;
    if (auto* source = Source()) source->PlayOneShot(clip);
}

}  // namespace yut

YUT_COMPONENT(yut::SoundManager, SoundEnable);
