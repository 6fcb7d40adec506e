#pragma once
// Where audio sources send their sound. Two outputs exist: the recording one (tests and the
// headless mode; the default) keeps a list of what was played, and a device output for the window.
// Components never talk to the device directly. The output is a service of the running runtime.
//
//   auto output = std::make_shared<engine::RecordingAudioOutput>();
//   engine::AudioOutput::Install(output);
//   ... frames ...
//   EXPECT_EQ(output->OneShots().size(), 1u);
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// Mute changes the volume of a source's playing loop.
enum class AudioCall { OneShot, Play, Stop, Mute };

struct AudioPlayed {
    AudioCall call;
    std::string source;  // name of the source's object, for logs and readers
    std::string clip;
    bool muted;
    std::uint64_t sourceId = 0;  // tells sources apart: a device output keeps a channel per id
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void Submit(const AudioPlayed& played) = 0;

    // The current runtime's output; a recording output until another is installed.
    static std::shared_ptr<AudioOutput> Current();
    static void Install(std::shared_ptr<AudioOutput> output);
    static std::unique_ptr<AudioOutput> CreateDefault();
};

class RecordingAudioOutput : public AudioOutput {
public:
    void Submit(const AudioPlayed& played) override;

    std::vector<AudioPlayed> Played() const;
    std::vector<AudioPlayed> OneShots() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<AudioPlayed> played_;
};

}  // namespace engine
