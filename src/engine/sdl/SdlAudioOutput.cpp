/*
 * Plays sounds through SDL_mixer. Open brings up the audio subsystem and the mixer and sets
 * active_ only when both succeed; otherwise the object still works as an output that drops what it
 * is given. Submit carries out the calls, getting chunks through Load, which caches them by clip
 * name, and recording in loops_ which channel a source's loop is on. Mute, Stop and the queries by
 * source find the channel there.
 */
#include "engine/sdl/SdlAudioOutput.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>

#include "base/assets/AssetPath.hpp"
#include "engine/log/Log.hpp"

namespace engine {

namespace {
constexpr int kChannels = 32;

std::string DefaultLocate(const std::string& clip) {
    std::error_code ec;
    for (const char* extension : {".ogg", ".wav"}) {
        std::string path = base::AssetPath("sounds/" + clip + extension);
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}
}  // namespace

std::shared_ptr<SdlAudioOutput> SdlAudioOutput::Open(Locate locate) {
    std::shared_ptr<SdlAudioOutput> output(new SdlAudioOutput(locate ? std::move(locate) : Locate(DefaultLocate)));
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info("No audio ({}): the game plays silently", SDL_GetError());
        return output;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Info("No audio device ({}): the game plays silently", Mix_GetError());
        // Undoes the steps above in reverse, because the destructor does nothing while active_ is
        // false.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return output;
    }
    Mix_AllocateChannels(kChannels);
    output->active_ = true;
    return output;
}

SdlAudioOutput::SdlAudioOutput(Locate locate) : locate_(std::move(locate)) {}

SdlAudioOutput::~SdlAudioOutput() {
    if (!active_) return;
    // Channels must stop before their chunks are freed, and the chunks must go before the mixer
    // closes.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioOutput::Load(const std::string& clip) {
    if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    const std::string path = locate_(clip);
    if (path.empty()) {
        Log::Warning("Sound {} has no file under {}; it stays silent", clip, base::AssetPath("sounds"));
    } else if ((chunk = Mix_LoadWAV(path.c_str())) == nullptr) {
        Log::Warning("Sound {} could not be loaded from {}: {}", clip, path, Mix_GetError());
    }
    // Failures are stored too, as nullptr, so a missing clip is looked up and warned about once.
    chunks_[clip] = chunk;
    return chunk;
}

void SdlAudioOutput::Submit(const AudioPlayed& played) {
    if (!active_) return;
    const int volume = played.muted ? 0 : MIX_MAX_VOLUME;
    switch (played.call) {
        case AudioCall::OneShot: {
            Mix_Chunk* chunk = Load(played.clip);
            if (chunk == nullptr) return;
            const int channel = Mix_PlayChannel(-1, chunk, 0);
            // A channel keeps the volume of its previous sound, so it is set each time; after a
            // muted one-shot it would still be 0. With no free channel the sound is dropped.
            if (channel >= 0) Mix_Volume(channel, volume);
            return;
        }
        case AudioCall::Play: {
            // The old loop stops before the new clip is loaded, so a source whose new clip fails
            // falls silent.
            if (auto it = loops_.find(played.sourceId); it != loops_.end()) {
                Mix_HaltChannel(it->second);
                loops_.erase(it);
            }
            Mix_Chunk* chunk = Load(played.clip);
            if (chunk == nullptr) return;
            const int channel = Mix_PlayChannel(-1, chunk, -1);
            if (channel < 0) {
                Log::Warning("No free audio channel for {} on {}", played.clip, played.source);
                return;
            }
            Mix_Volume(channel, volume);
            loops_[played.sourceId] = channel;
            return;
        }
        case AudioCall::Mute: {
            // The loop keeps running at volume 0, so unmuting picks it up mid-clip rather than
            // from the start.
            if (auto it = loops_.find(played.sourceId); it != loops_.end()) Mix_Volume(it->second, volume);
            return;
        }
        case AudioCall::Stop: {
            if (auto it = loops_.find(played.sourceId); it != loops_.end()) {
                Mix_HaltChannel(it->second);
                loops_.erase(it);
            }
            return;
        }
    }
}

int SdlAudioOutput::playingChannels() const { return active_ ? Mix_Playing(-1) : 0; }

bool SdlAudioOutput::IsLooping(std::uint64_t sourceId) const {
    const auto it = loops_.find(sourceId);
    return active_ && it != loops_.end() && Mix_Playing(it->second) != 0;
}

int SdlAudioOutput::ChannelVolume(std::uint64_t sourceId) const {
    const auto it = loops_.find(sourceId);
    // Passing -1 reads the volume without changing it; a returned -1 means the source has no loop.
    return active_ && it != loops_.end() ? Mix_Volume(it->second, -1) : -1;
}

}  // namespace engine
