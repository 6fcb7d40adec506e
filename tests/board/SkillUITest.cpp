/*
 * Checks the banner that announces a skill: its art, lettering, team image, description and sound,
 * and the queue behind it. Each skill message is queued, and a frame takes the next one when the
 * animator is free, fills in the images and fires the trigger. The banner stays busy while the
 * "Show" state plays, so later announcements wait their turn. Messages that cannot be shown are
 * logged and dropped without holding up the queue.
 */
#include "board/SkillUI.hpp"

#include <gtest/gtest.h>

#include "BoardFixture.hpp"
#include "engine/animator/Animator.hpp"
#include "engine/animator/AnimatorController.hpp"
#include "engine/locale/Localization.hpp"
#include "engine/locale/LocalizedText.hpp"
#include "engine/ui/Image.hpp"

namespace support {
namespace {

using yut::SkillUI;

constexpr int kSkill = 30144;

// The banner: an animator whose "Show" state plays for 1 s on the trigger, the job art and the
// skill name as children, two effect images and the description.
class SkillUITest : public BoardFixture {
protected:
    SkillUITest() {
        engine::Object& object = runtime.CreateObject("SkillBanner");
        runtime.RunBuilder([&] {
            auto* animator = object.AddComponent<engine::Animator>();
            std::string error;
            // The trigger enters "Show" from any state, and exit time 1 leaves it when the 1 s
            // clip has ended. The waiting times in the tests below rest on that length.
            animator->controller = engine::AnimatorController::Parse(R"({
                "defaultState": "Idle", "triggers": ["ActivateSkill"],
                "clips": [{"name": "Show", "length": 1.0, "curves": [
                    {"path": "Character", "property": "localScale", "keys": [[0, 0], [0.3, 1]]}]}],
                "states": [{"name": "Idle"}, {"name": "Show", "clip": "Show"}],
                "transitions": [{"from": "Any", "to": "Show", "trigger": "ActivateSkill"},
                                {"from": "Show", "to": "Idle", "exitTime": 1}]})",
                                                                     "animators/banner.json", error);
            EXPECT_TRUE(animator->controller) << error;
            // These two images are not assigned to the banner here, unlike the effect images. The
            // first test asserts that job and skillName are set, so the component finds them
            // itself, and their names and place under the banner matter.
            runtime.CreateObject("Character", &object).AddComponent<engine::Image>();
            runtime.CreateObject("SkillName", &object).AddComponent<engine::Image>();
            banner = object.AddComponent<SkillUI>();
            banner->effectImage = runtime.CreateObject("Effect", &object).AddComponent<engine::Image>();
            banner->effectImage2 = runtime.CreateObject("Effect2", &object).AddComponent<engine::Image>();
            banner->p1EffectSprite = engine::Sprite::Create(engine::Texture::Create("cow", engine::Bitmap(2, 2)));
            banner->p2EffectSprite = engine::Sprite::Create(engine::Texture::Create("rat", engine::Bitmap(2, 2)));
            banner->skillSound = engine::AudioClip::Named("skill");
            banner->skillDescription =
                runtime.CreateObject("Description", &object).AddComponent<engine::LocalizedText>();
        });
        // The language is global and outlives the fixture, so it is set here and put back in the
        // destructor; otherwise one test's choice would leak into the next.
        engine::Localization::SetLanguage("ko");
        Step();
        status->ClearSounds();
    }
    ~SkillUITest() override { engine::Localization::SetLanguage("ko"); }

    // Prefers the sprite's own name and falls back to its texture's, which is how the unnamed team
    // sprites read as "cow" and "rat". A missing image or sprite gives an empty string.
    static std::string Name(const engine::Image* image) {
        return image && image->sprite
                   ? image->sprite->name().empty() ? image->sprite->texture()->name() : image->sprite->name()
                   : "";
    }
    // The values are seat, unit and job; the unit is 0 in each announcement because these tests do
    // not depend on it.
    void Announce(int player, int job) { Deliver(kSkill, ValuesOf({player, 0, job})); }

    SkillUI* banner = nullptr;
};

TEST_F(SkillUITest, TwoAnnouncementsInOneFrameAreShownOneAfterTheOther) {
    ASSERT_TRUE(banner->job && banner->skillName && banner->animator);
    // Seats 0 and 3 are on opposing teams and the jobs differ, so image, art and text all tell the
    // two banners apart.
    Announce(0, 0);
    Announce(3, 1);
    Step();
    EXPECT_EQ(Name(banner->job), "job0_original");
    EXPECT_EQ(Name(banner->skillName), "job0_name_ko");
    EXPECT_EQ(Name(banner->effectImage), "cow");
    EXPECT_EQ(Name(banner->effectImage2), "cow");
    EXPECT_EQ(banner->skillDescription->term, "윷놀이/job_skill_witch_text");
    EXPECT_EQ(status->Sounds(), std::vector<std::string>{"skill"});
    EXPECT_TRUE(banner->animator->GetCurrentAnimatorStateInfo().IsName("Show"));
    EXPECT_EQ(banner->skillData.size(), 1u) << "the second waits for the banner";

    // At 0.9 s the 1 s clip is still running. The wait below then ends in the frame that takes the
    // second announcement, at 1.2 s at the latest.
    Advance(0.9);
    EXPECT_EQ(Name(banner->job), "job0_original") << "still the first banner";
    ASSERT_TRUE(AdvanceUntil([&] { return banner->skillData.empty(); }, 0.3));
    EXPECT_EQ(Name(banner->job), "job1_original");
    EXPECT_EQ(Name(banner->effectImage), "rat") << "the same banner in the other team's colour";
    EXPECT_EQ(banner->skillDescription->term, "윷놀이/job_skill_mystic_text");
    EXPECT_EQ(status->Sounds().size(), 2u);
    EXPECT_TRUE(banner->animator->GetCurrentAnimatorStateInfo().IsName("Show"));
    // Being in "Show" proves little, as the first banner was there too. A time below 0.2 of the
    // clip shows that it was started afresh.
    EXPECT_LT(banner->animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.2f) << "played again from its start";
}

TEST_F(SkillUITest, TheSkillNameIsLetteredInTheCurrentLanguage) {
    for (const char* language : {"en", "ar", "ja", "ko"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(engine::Localization::SetLanguage(language));
        Advance(1.1);  // the banner is free again
        Announce(1, 2);
        Step();
        EXPECT_EQ(Name(banner->skillName), std::string("job2_name_") + language);
    }
}

TEST_F(SkillUITest, AnnouncementsThatCannotBeShownAreLoggedAndDroppedAndTheNextIsShown) {
    // Three bad messages come first: one with too few values, one with an unknown job and one with
    // an unknown seat. The last one is valid.
    Deliver(kSkill, ValuesOf({0, 0}));
    Announce(0, 9);
    Announce(7, 0);
    Announce(2, 3);
    // A tenth of a second is far less than one banner lasts, so the valid one can be up by now
    // only if the dropped ones took no banner time.
    Advance(0.1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "needs 3 values, got 2"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "job code 9 is outside the job catalogue"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "player 7 is no seat of the room"));
    EXPECT_EQ(Name(banner->job), "job3_original");
    EXPECT_EQ(banner->skillDescription->term, "윷놀이/job_skill_herald_text");
    EXPECT_TRUE(banner->skillData.empty());
}

}  // namespace
}  // namespace support
