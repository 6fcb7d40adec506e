// The unit panel and the skill banner of the game scene as shipped: the entries show the user's
// jobs in the user's seat colour and select their unit when tapped, and a skill announcement
// slides the banner in with the job's art on the user's team burst, then out again.
#include <gtest/gtest.h>

#include "board/JobArt.hpp"
#include "board/SkillUI.hpp"
#include "board/UnitUI.hpp"
#include "engine/animator/Animator.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/RectTransform.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Services.hpp"
#include "engine/image/ImageDecoder.hpp"
#include "engine/input/SimulatedInput.hpp"
#include "engine/scene/ScenePath.hpp"
#include "engine/tween/TweenAnimation.hpp"
#include "engine/ui/Image.hpp"
#include "game/ModuleFixture.hpp"
#include "game/NewYearGameStatusManager.hpp"
#include "network/SessionManager.hpp"
#include "support/WireBody.hpp"

namespace yut {
namespace {

using Kestrane::Network::Int64ResponseData;
using Status = NewYearGameStatusManager;

// Drives the shipped game scene the way a match would: server messages and simulated touches go
// in, frames are stepped by hand, and the tests read the resulting state from the scene's objects.
// The fixture brings every test to a started match with the user seated, so a test begins with a
// published line-up and no finger down. Nothing changes on screen until frames are pumped, which
// is why each action is followed by a call that steps time.
constexpr int kRoomEnter = 10001;
constexpr int kGameStart = 30138;
constexpr int kActivateSkill = 30144;

constexpr int64_t kUser = 7;
constexpr int kSeat = 1;  // the user's game index: team Rat

class GamePanelsTest : public support::ModuleFixture {
protected:
    // The order matters: the scene is booted and linked before the login, the room seats the user
    // before the line-ups arrive, and the line-ups fill the unit entries. A failed fatal assertion
    // here ends the set-up, and the test body is then not run.
    void SetUp() override {
        // Installed before the boot, so that pictures loaded while the scene is built already find
        // a decoder.
        module->runtime().services().Install<engine::ImageDecoder>(
            std::unique_ptr<engine::ImageDecoder>(std::make_unique<support::AnyPictureDecoder>()));
        BootAndLink();
        LogIn(kUser);
        ASSERT_NE(status(), nullptr);
        Deliver(kRoomEnter, RoomOfFour(kUser, kSeat));
        Deliver(kGameStart, LineUpsOfFour());  // the user's units: jobs 1 and 2
        ASSERT_NE(status()->newYear2020GameStartDatas.Value(), nullptr);
    }

    Status* status() const { return Status::Instance(); }
    JobArt& board() const { return engine::Service<JobArt>(); }

    // Time is simulated, so lengths are exact: 25 frames at the default 0.02 s make 0.5 s.
    void Frames(int count, double dt = 0.02) {
        for (int i = 0; i < count; ++i) pump->Step(dt);
    }
    engine::Object& Entry(int index) const { return *status()->unitUIs[static_cast<std::size_t>(index)]; }
    engine::Object& Part(int index, const char* name) const {
        engine::Object* part = Entry(index).FindChild(name);
        EXPECT_NE(part, nullptr) << name;
        return *part;
    }
    // A tap in the middle of a panel entry, through the screen and the event system.
    void Tap(int index) {
        // Corners 0 and 2 are diagonally opposite, so their mean is the centre: (100, 40) and
        // (180, 100) give (140, 70). The result is used as a touch position directly, which needs
        // canvas world units to match screen units.
        const auto corners = Entry(index).rectTransform()->GetWorldCorners();
        const glm::vec2 middle = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
        input.TouchBegin(0, middle);
        // A frame runs while the finger is down, so press and release fall in separate frames; a
        // tap therefore costs two frames.
        Frames(1);
        input.TouchEnd(0);
        Frames(1);
    }

    // Built with the fixture, before SetUp runs, on the runtime that the base class has already
    // created.
    engine::SimulatedInput input{module->runtime().input()};
};

TEST_F(GamePanelsTest, TheEntriesShowTheUsersJobsAndSelectTheirUnitOnATapDuringTheTurn) {
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        auto* entry = Entry(index).GetComponent<UnitUI>();
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(entry->image, nullptr);
        ASSERT_NE(entry->overlay, nullptr);
        // The user's units have jobs 1 and 2, so seat 1 plus the entry's index gives the job code.
        // Each job has four thumbnails, one per seat colour, picked by the seat.
        const auto* thumbnails = board().JobThumbnails(kSeat + index);
        ASSERT_NE(thumbnails, nullptr);
        ASSERT_EQ(thumbnails->size(), 4u);
        ASSERT_NE((*thumbnails)[kSeat], nullptr);
        EXPECT_EQ(entry->image->sprite, (*thumbnails)[kSeat]) << "the job in the user's seat colour";
        EXPECT_FALSE(Part(index, "Select").activeSelf()) << "off outside the turn";
        EXPECT_FALSE(Part(index, "Glow").activeSelf());
    }

    // The turn is set directly instead of by a message; one frame lets the entries react.
    status()->currentTurn.SetValue(kSeat);
    Frames(1);
    EXPECT_TRUE(Part(0, "Select").activeSelf());
    EXPECT_TRUE(Part(0, "Glow").activeSelf()) << "the glow pulses while the entry can be chosen";

    Tap(0);
    // Unit 0 is a real choice, distinct from the empty optional that means nothing is selected.
    EXPECT_EQ(status()->selectedUnit.Value(), std::optional<int>(0));
    EXPECT_TRUE(Part(0, "Cancel").activeSelf());
    EXPECT_FALSE(Part(0, "Select").activeSelf());
    EXPECT_FALSE(Part(0, "Glow").activeSelf());
    EXPECT_TRUE(Part(1, "Select").activeSelf()) << "the other unit is still offered";

    // Only one unit is selected at a time, so choosing the second must also release the first.
    Tap(1);
    EXPECT_EQ(status()->selectedUnit.Value(), std::optional<int>(1));
    EXPECT_FALSE(Part(0, "Cancel").activeSelf());
    EXPECT_TRUE(Part(1, "Cancel").activeSelf());

    Tap(1);
    EXPECT_EQ(status()->selectedUnit.Value(), std::nullopt) << "tapping the chosen entry takes it back";
    EXPECT_FALSE(Part(1, "Cancel").activeSelf());
}

TEST_F(GamePanelsTest, ASkillAnnouncementSlidesTheBannerInWithTheJobOnTheTeamsBurstAndOutAgain) {
    engine::Object* bannerObject = engine::FindObjectByPath(module->runtime().activeScene(), "Canvas/SkillBanner");
    ASSERT_NE(bannerObject, nullptr);
    auto* banner = bannerObject->GetComponent<SkillUI>();
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(banner->animator, nullptr);
    ASSERT_NE(banner->job, nullptr);
    ASSERT_NE(banner->effectImage, nullptr);
    ASSERT_NE(banner->effectImage2, nullptr);
    ASSERT_NE(banner->skillDescription, nullptr);
    // Read from the scene before anything moves, so the return at the end is compared with the
    // layout's own value.
    const float restY = bannerObject->rectTransform()->anchoredPosition().y;
    EXPECT_LT(restY, 0.0f) << "it waits below the bottom of the screen";

    std::vector<Int64ResponseData> announcement(3);
    // The first value is the seat using the skill and the third is the job code, 2, whose banner
    // art is looked up below. The middle value keeps its default.
    announcement[0].value = kSeat;
    announcement[2].value = 2;
    Deliver(kActivateSkill, announcement);
    Frames(1);
    // The announcement has been taken off the waiting data by the time the banner is playing.
    EXPECT_TRUE(banner->skillData.empty());
    EXPECT_TRUE(banner->animator->GetCurrentAnimatorStateInfo(0).IsName("Show"));
    const JobBannerArt* art = board().JobBanner(2);
    ASSERT_NE(art, nullptr);
    ASSERT_NE(art->originalCharacterImage, nullptr);
    EXPECT_EQ(banner->job->sprite, art->originalCharacterImage);
    ASSERT_NE(banner->p2EffectSprite, nullptr);
    // If both team sprites were the same picture, the two checks below could not tell the teams
    // apart.
    EXPECT_NE(banner->p1EffectSprite, banner->p2EffectSprite);
    EXPECT_EQ(banner->effectImage->sprite, banner->p2EffectSprite) << "the user sits in team Rat";
    EXPECT_EQ(banner->effectImage2->sprite, banner->p2EffectSprite);

    Frames(25);  // 0.5 s: in view, below the board
    EXPECT_GT(bannerObject->rectTransform()->anchoredPosition().y, 0.0f);
    Frames(150);  // 3.5 s: gone again, and free for the next one
    EXPECT_FLOAT_EQ(bannerObject->rectTransform()->anchoredPosition().y, restY);
    EXPECT_GE(banner->animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
}

}  // namespace
}  // namespace yut
