/*
 * Plays a generated tone and the shipped sounds through the SDL_mixer output and checks channel
 * counts, loop state, volumes and log lines. The fixture writes the tone into a temporary folder
 * and opens the output with a lookup that maps clip names to files there. Calls are submitted as
 * small records whose last number identifies the source, and the same number is used afterwards to
 * ask about its loop. The last test leaves the fixture aside and uses the output's own lookup.
 */
#include "engine/sdl/SdlAudioOutput.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <SDL_mixer.h>

#include "base/assets/AssetPath.hpp"
#include "engine/log/Log.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A one-second 440 Hz tone as a 16-bit mono WAV file.
void WriteTone(const fs::path& path) {
    // As many samples as the rate makes exactly one second, long enough for the channels to be
    // still busy when a test counts them.
    constexpr int kRate = 22050;
    std::vector<std::int16_t> samples(kRate);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * static_cast<double>(i) / kRate));
    }
    std::ofstream out(path, std::ios::binary);
    // Integers go out in the host's byte order, which matches WAV's little-endian fields on a
    // little-endian machine.
    const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of format chunk, 8 of data
    // header, then the samples. Here that is 36 + 44100 = 44136.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    // The format chunk is 16 bytes: PCM, one channel, sample rate, bytes a second, bytes a sample
    // frame, bits a sample. With 16-bit mono a frame is 2 bytes, so the byte rate is twice the
    // sample rate.
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

class SdlAudioOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        dir = fs::temp_directory_path() / ("yut-audio-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        WriteTone(dir / "tone.wav");
    }
    void TearDown() override { fs::remove_all(dir); }

    std::shared_ptr<SdlAudioOutput> Open() {
        return SdlAudioOutput::Open([this](const std::string& clip) {
            const fs::path path = dir / (clip + ".wav");
            // A clip without a file gives an empty path, which is how the lookup says it found
            // nothing.
            return fs::exists(path) ? path.string() : std::string();
        });
    }

    fs::path dir;
};

TEST_F(SdlAudioOutputTest, OneShotsOverlapAndASourcesLoopRunsUntilStopped) {
    auto audio = Open();
    ASSERT_TRUE(audio->active()) << "the dummy audio driver should open";
    audio->Submit({AudioCall::OneShot, "Sound", "tone", false, 1});
    audio->Submit({AudioCall::OneShot, "Sound", "tone", false, 1});
    // Both one-shots carry the same source number and clip, yet each takes a channel of its own.
    EXPECT_EQ(audio->playingChannels(), 2);

    audio->Submit({AudioCall::Play, "Main Camera", "tone", false, 7});
    EXPECT_TRUE(audio->IsLooping(7));
    EXPECT_EQ(audio->playingChannels(), 3);
    // Playing again restarts the loop instead of adding one.
    audio->Submit({AudioCall::Play, "Main Camera", "tone", false, 7});
    EXPECT_EQ(audio->playingChannels(), 3);
    audio->Submit({AudioCall::Stop, "Main Camera", "tone", false, 7});
    EXPECT_FALSE(audio->IsLooping(7));
    // Stopping the source ends its loop and leaves the two one-shots sounding.
    EXPECT_EQ(audio->playingChannels(), 2);
}

TEST_F(SdlAudioOutputTest, AMutedSourcePlaysAtVolumeZeroAndAMissingClipStaysSilent) {
    auto audio = Open();
    ASSERT_TRUE(audio->active());
    // The fourth value is the mute flag: the loop does start and holds a channel, but at volume
    // zero.
    audio->Submit({AudioCall::Play, "Main Camera", "tone", true, 3});
    EXPECT_TRUE(audio->IsLooping(3));
    EXPECT_EQ(audio->ChannelVolume(3), 0);
    // The music switch turned on while the loop plays brings it up without restarting it.
    audio->Submit({AudioCall::Mute, "Main Camera", "tone", false, 3});
    EXPECT_EQ(audio->ChannelVolume(3), MIX_MAX_VOLUME);
    audio->Submit({AudioCall::Mute, "Main Camera", "tone", true, 3});
    EXPECT_EQ(audio->ChannelVolume(3), 0);
    EXPECT_TRUE(audio->IsLooping(3));

    LogCapture capture;
    audio->Submit({AudioCall::OneShot, "Sound", "no_such_clip", false, 4});
    audio->Submit({AudioCall::OneShot, "Sound", "no_such_clip", false, 4});
    // Two requests for the same absent clip leave one line in the log, so a sound triggered often
    // cannot flood it.
    EXPECT_EQ(capture.Count("no_such_clip"), 1u);
    // The one busy channel is the muted loop of source 3.
    EXPECT_EQ(audio->playingChannels(), 1);
}

TEST_F(SdlAudioOutputTest, WithoutAnAudioDeviceEverythingIsDroppedSilently) {
    const std::string before = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    // The driver name has to change before Open() reads it, and is put back straight afterwards so
    // that later tests get the usual driver.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    auto audio = Open();
    setenv("SDL_AUDIODRIVER", before.c_str(), 1);
    EXPECT_FALSE(audio->active());
    audio->Submit({AudioCall::OneShot, "Sound", "tone", false, 1});
    audio->Submit({AudioCall::Play, "Main Camera", "tone", false, 2});
    EXPECT_EQ(audio->playingChannels(), 0);
    EXPECT_FALSE(audio->IsLooping(2));
}

// The game's own sounds, found where the output looks for them (assets/sounds) and decoded by the
// mixer itself. (Whether a short one is still sounding depends on the dummy device's clock, so
// the decode is checked on the chunk, not on the channels.)
TEST(SdlAudioOutputShippedSoundsTest, EveryShippedSoundDecodesAndPlays) {
    // Opened without a lookup function, so the clip names below go through the default one. It
    // also comes first because Mix_LoadWAV needs an open mixer.
    auto audio = SdlAudioOutput::Open();
    ASSERT_TRUE(audio->active());
    LogCapture capture;
    int sounds = 0;
    for (const auto& entry : fs::directory_iterator(base::AssetPath("sounds"))) {
        const auto extension = entry.path().extension();
        if (extension != ".wav" && extension != ".ogg") continue;
        ++sounds;
        Mix_Chunk* chunk = Mix_LoadWAV(entry.path().c_str());
        ASSERT_NE(chunk, nullptr) << entry.path() << ": " << Mix_GetError();
        EXPECT_GT(chunk->alen, 0u) << entry.path();
        Mix_FreeChunk(chunk);
        // Clips are named without their extension: a file "throw.wav" would be submitted as
        // "throw".
        audio->Submit({AudioCall::OneShot, "Sound", entry.path().stem().string(), false, 1});
    }
    // Guards against a loop that passes because the folder held few sounds or none.
    EXPECT_GE(sounds, 10);
    EXPECT_EQ(capture.Count("could not be loaded"), 0u);
    EXPECT_EQ(capture.Count("has no file"), 0u);
}

}  // namespace
}  // namespace engine
