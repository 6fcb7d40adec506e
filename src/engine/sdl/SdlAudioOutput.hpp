#pragma once
// The window's audio output: SDL_mixer plays one-shots on free channels (so they overlap) and each
// source's Play loops its clip on a channel of its own until Stop. A muted source plays at volume
// 0. Clips are files under assets/sounds (name.ogg, else name.wav), loaded on first use; a
// missing file is reported once and stays silent. Without an audio device the output says so
// once and plays nothing.
//
//   auto audio = engine::SdlAudioOutput::Open();
//   engine::AudioOutput::Install(audio);          // into the running runtime's services
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioOutput.hpp"

struct Mix_Chunk;

namespace engine {

class SdlAudioOutput : public AudioOutput {
public:
    // The clip's file, or empty when there is none. The default looks under assets/sounds.
    using Locate = std::function<std::string(const std::string& clip)>;

    static std::shared_ptr<SdlAudioOutput> Open(Locate locate = {});
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void Submit(const AudioPlayed& played) override;

    // False when no device could be opened: everything is silently dropped.
    bool active() const { return active_; }
    // Channels sounding now, and whether a source's loop is one of them (for tests and logs).
    int playingChannels() const;
    bool IsLooping(std::uint64_t sourceId) const;
    int ChannelVolume(std::uint64_t sourceId) const;

private:
    explicit SdlAudioOutput(Locate locate);
    Mix_Chunk* Load(const std::string& clip);

    Locate locate_;
    bool active_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;  // nullptr: known to be missing
    std::map<std::uint64_t, int> loops_;        // source id → channel
};

}  // namespace engine
