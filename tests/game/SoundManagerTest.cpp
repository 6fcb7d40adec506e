// Sound effects: one-shots through the manager's own audio source, only while effects are on.
#include "match/SoundManager.hpp"

#include <gtest/gtest.h>

#include "game/ModuleFixture.hpp"

namespace yut {
namespace {

class SoundManagerTest : public support::ModuleFixture {
protected:
    void SetUp() override {
        module->Boot();
        pump->Step();  // the game scene is up
        pump->Step();  // its components have had their first frame
        ASSERT_NE(Sound(), nullptr);
    }
};

TEST_F(SoundManagerTest, PlaysOverlappingOneShotsOnItsOwnSource) {
    Sound()->Play(engine::AudioClip::Named("yut_throw"));
    Sound()->Play(engine::AudioClip::Named("yut_throw"));
    const auto played = audio->OneShots();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].clip, "yut_throw");
    EXPECT_EQ(played[0].source, Sound()->gameObject().name);
}

TEST_F(SoundManagerTest, WithEffectsOffNothingPlaysAndNothingIsReplayedLater) {
    Sound()->SoundEnable = false;
    Sound()->Play(engine::AudioClip::Named("catch"));
    pump->Advance(1.0);
    EXPECT_TRUE(audio->OneShots().empty());

    Sound()->SoundEnable = true;
    pump->Advance(1.0);
    EXPECT_TRUE(audio->OneShots().empty()) << "a clip missed while off is not kept";
    Sound()->Play(engine::AudioClip::Named("move"));
    const auto played = audio->OneShots();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].clip, "move");
}

}  // namespace
}  // namespace yut
