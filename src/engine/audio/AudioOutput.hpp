#pragma once
// Where audio sources send their sound. Two outputs exist: the recording one (tests and the
// headless mode; the default) keeps a list of what was played, and a device output for the window.
// Components never talk to the device directly.
//
//   auto output = std::make_shared<engine::RecordingAudioOutput>();
//   engine::AudioOutput::Install(output);
//   ... frames ...
//   EXPECT_EQ(output->OneShots().size(), 1u);
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

enum class AudioCall { OneShot, Play, Stop };

struct AudioPlayed {
    AudioCall call;
    std::string source;  // name of the source's object
    std::string clip;
    bool muted;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void Submit(const AudioPlayed& played) = 0;

    // The output in use; a recording output until another is installed.
    static std::shared_ptr<AudioOutput> Current();
    static void Install(std::shared_ptr<AudioOutput> output);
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
