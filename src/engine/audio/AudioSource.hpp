#pragma once
// A component that plays sound from its object: one looping clip (Play/Stop, the background
// music) and any number of overlapping one-shots. A muted source still plays, silently.
//
//   auto* source = camera.AddComponent<engine::AudioSource>();
//   source->clip = engine::AudioClip::Named("bgm_newyear");
//   source->SetMute(true);
//   source->Play();
#include <cstdint>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"

namespace engine {

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    bool mute = false;

    // Sets `mute`, also for the loop that is already playing.
    void SetMute(bool muted);
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    void PlayOneShot(const AudioClipPtr& oneShot);

protected:
    void OnDisable() override;

    std::uint64_t id() const { return id_; }

private:
    bool playing_ = false;
    std::uint64_t id_ = NextId();
    static std::uint64_t NextId();
};

}  // namespace engine
