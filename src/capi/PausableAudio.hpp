#pragma once
// The embedded module's sound, between its sources and the output it would use otherwise: while
// the app is in the background nothing is heard (the loops playing are stopped, one-shots are
// dropped), and on resume the loops that were playing start again, with their mute as it is then.
//
//   auto audio = std::make_shared<PausableAudio>(engine::AudioOutput::Current());
//   engine::AudioOutput::Install(audio);
//   audio->Pause();   ...   audio->Resume();
#include <map>
#include <memory>
#include <mutex>

#include "engine/audio/AudioOutput.hpp"

namespace yut::capi {

class PausableAudio : public engine::AudioOutput {
public:
    explicit PausableAudio(std::shared_ptr<engine::AudioOutput> inner) : inner_(std::move(inner)) {}

    void Submit(const engine::AudioPlayed& played) override;
    void Pause();
    void Resume();

private:
    std::mutex mutex_;
    std::shared_ptr<engine::AudioOutput> inner_;
    bool paused_ = false;
    std::map<std::uint64_t, engine::AudioPlayed> loops_;  // by source: the loop it plays
};

}  // namespace yut::capi
