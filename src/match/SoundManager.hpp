#pragma once
// Short sound effects, a scene-object service (SoundManager::Instance()). Play sends a clip once
// through the audio source on the manager's own object, several at a time if they overlap, but only
// while SoundEnable is on; a clip played while effects are off is dropped, not kept for later.
// The host's sound-effects switch sets SoundEnable.
//
//   if (auto* sound = yut::SoundManager::Instance()) sound->Play(engine::AudioClip::Named("catch"));
#include "common/SingletonComponent.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class AudioSource;
}

namespace yut {

class SoundManager : public Kestrane::Common::SingletonComponent<SoundManager> {
public:
    bool SoundEnable = true;

    void Play(const engine::AudioClipPtr& clip);

protected:
    void Start() override;

private:
    engine::AudioSource* Source();

    engine::Ref<engine::AudioSource> audioSource;
};

}  // namespace yut
