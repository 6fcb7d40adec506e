// The embedded module's sound across the app's background: nothing is heard while paused, and
// the loops that were playing start again on resume with their mute as it is by then.
#include "PausableAudio.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace yut::capi {
namespace {

engine::AudioPlayed Played(engine::AudioCall call, std::uint64_t source, bool muted = false) {
    return {call, "Source" + std::to_string(source), "sounds/clip", muted, source};
}

TEST(PausableAudioTest, PausingSilencesTheLoopsAndResumingStartsThemAgain) {
    auto device = std::make_shared<engine::RecordingAudioOutput>();
    PausableAudio audio(device);
    audio.Submit(Played(engine::AudioCall::Play, 1));  // music
    audio.Submit(Played(engine::AudioCall::Play, 2));  // a loop that ends before the pause
    audio.Submit(Played(engine::AudioCall::Stop, 2));
    audio.Submit(Played(engine::AudioCall::OneShot, 3));
    ASSERT_EQ(device->Played().size(), 4u);
    device->Clear();

    audio.Pause();
    audio.Pause();
    ASSERT_EQ(device->Played().size(), 1u) << "one stop, for the loop still playing";
    EXPECT_EQ(device->Played()[0].call, engine::AudioCall::Stop);
    EXPECT_EQ(device->Played()[0].sourceId, 1u);
    device->Clear();

    audio.Submit(Played(engine::AudioCall::OneShot, 3));
    audio.Submit(Played(engine::AudioCall::Mute, 1, true));
    EXPECT_TRUE(device->Played().empty()) << "nothing is heard in the background";

    audio.Resume();
    audio.Resume();
    ASSERT_EQ(device->Played().size(), 1u);
    EXPECT_EQ(device->Played()[0].call, engine::AudioCall::Play);
    EXPECT_EQ(device->Played()[0].sourceId, 1u);
    EXPECT_TRUE(device->Played()[0].muted) << "muted while in the background, it comes back muted";
    audio.Submit(Played(engine::AudioCall::OneShot, 3));
    EXPECT_EQ(device->Played().size(), 2u);
}

}  // namespace
}  // namespace yut::capi
