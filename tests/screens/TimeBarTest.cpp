/*
 * Drives a countdown bar with server state messages and reads back its time, fill, seconds text,
 * colours and visibility. State 300 or 301 for the bar's own game index starts a countdown, and
 * stepped frames then run it down in whole milliseconds. The fixture fills in the bar's fields
 * before the first step, which registers it, so messages can only be delivered after that. The
 * expected values follow from durations in milliseconds and frames of 0.02 s.
 */
#include "screens/TimeBar.hpp"

#include "ScreenFixture.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace yut::test {
namespace {

class TimeBarTest : public ScreenFixture {
protected:
    TimeBarTest() {
        Object& holder = MakeRect(*canvas, "Timer", {0, 0, 200, 20});
        group = holder.AddComponent<engine::CanvasGroup>();
        // Hidden at first, so an alpha of 1 later shows that a message revealed the bar.
        group->alpha = 0;
        image = Make<engine::Image>(holder, "Bar", {0, 0, 200, 20});
        image->type = engine::ImageType::Filled;
        bar = holder.AddComponent<TimeBar>();
        bar->bar = image;
        bar->canvasGroup = group;
        // This colour and the text's are set before the first step; they are what the bar must
        // return to after a warning.
        image->color = kGold;
        seconds = Make<engine::Text>(holder, "Seconds", {200, 0, 30, 20});
        seconds->color = kCream;
        bar->secondsText = seconds;
        // Matches the second argument of DeliverState; messages with another index belong to other
        // players.
        bar->gameIndex = 1;
        runtime.Step(0.0);  // registered
    }
    // Adding 0.5 rounds to the nearest step count, so a quotient just under a whole number does
    // not lose a frame: 6.98 s gives 349 steps. The parameter hides the Text member of the same
    // name.
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / 0.02 + 0.5); i < n; ++i) runtime.Step(0.02);
    }
    static constexpr glm::vec4 kGold{0.9f, 0.7f, 0.3f, 1}, kCream{1, 0.95f, 0.84f, 1};
    engine::Text* seconds = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Image* image = nullptr;
    TimeBar* bar = nullptr;
};

TEST_F(TimeBarTest, EmptiesInStepWithThePhaseAndStaysEmpty) {
    DeliverState(300, 1, 10000);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_EQ(bar->time, 10000);
    Run(5.0);
    EXPECT_EQ(bar->time, 5000);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.5f);
    // Six seconds against the five left: the time must stop at 0 instead of going negative.
    Run(6.0);
    EXPECT_EQ(bar->time, 0);
    EXPECT_FLOAT_EQ(image->fillAmount, 0);
    Run(1.0);
    EXPECT_FLOAT_EQ(image->fillAmount, 0);
}

TEST_F(TimeBarTest, CountsTheSecondsLeftAndWarnsInTheLastThree) {
    DeliverState(300, 1, 10000);
    EXPECT_EQ(seconds->text(), "10");
    EXPECT_EQ(seconds->color, kCream);
    Run(0.02);
    EXPECT_EQ(seconds->text(), "10");  // 9.98 s left
    // Now 7.00 s have passed and exactly 3000 ms are left, the first moment of the warning.
    Run(6.98);
    EXPECT_EQ(seconds->text(), "3");
    EXPECT_EQ(seconds->color, bar->warningColor);
    EXPECT_EQ(image->color, bar->warningColor);
    EXPECT_GT(seconds->gameObject().transform().localScale().x, 1.2f) << "the count beats as its second starts";
    // At 2500 ms the count still rounds up to 3, but the beat is over and the scale is back to 1.
    Run(0.5);
    EXPECT_EQ(seconds->text(), "3");
    EXPECT_FLOAT_EQ(seconds->gameObject().transform().localScale().x, 1);
    Run(2.5);
    EXPECT_EQ(seconds->text(), "0");

    DeliverState(301, 1, 15000);  // the move phase starts from full, out of the warning
    EXPECT_EQ(seconds->text(), "15");
    EXPECT_EQ(seconds->color, kCream);
    EXPECT_EQ(image->color, kGold);
}

// A started second counts as a whole one, so 9001 ms shows 10 and 9000 ms shows 9. Zero and
// negative times both show 0.
TEST_F(TimeBarTest, SecondsLeftRoundUp) {
    EXPECT_EQ(TimeBar::SecondsLeft(10000), "10");
    EXPECT_EQ(TimeBar::SecondsLeft(9001), "10");
    EXPECT_EQ(TimeBar::SecondsLeft(9000), "9");
    EXPECT_EQ(TimeBar::SecondsLeft(1), "1");
    EXPECT_EQ(TimeBar::SecondsLeft(0), "0");
    EXPECT_EQ(TimeBar::SecondsLeft(-40), "0");
}

TEST_F(TimeBarTest, OwnLaterPhaseRestartsAtFull) {
    DeliverState(300, 1, 4000);
    Run(3.0);
    // Arrives with 1000 of 4000 ms left. Both the time and the maximum must be replaced, or the
    // fill would be measured against the old length.
    DeliverState(301, 1, 8000);
    EXPECT_EQ(bar->time, 8000);
    EXPECT_EQ(bar->maxTime, 8000);
    runtime.Step(0.02);
    // One frame takes 20 ms: 7980 / 8000 = 0.9975.
    EXPECT_NEAR(image->fillAmount, 1 - 20.0f / 8000, 1e-6);
}

TEST_F(TimeBarTest, AnotherPlayersPhaseHidesWithoutResetting) {
    DeliverState(300, 1, 10000);
    Run(2.0);
    // The other player's 30000 ms must not be taken over: 8000 ms are left here, and two more
    // seconds make 6000.
    DeliverState(300, 2, 30000);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_EQ(bar->maxTime, 10000);
    Run(2.0);
    EXPECT_EQ(bar->time, 6000);  // counting on unseen
    DeliverState(303, 1, 5000);  // not a timed phase
    EXPECT_FLOAT_EQ(group->alpha, 0);
    DeliverState(301, 1, 5000);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_EQ(bar->time, 5000);
}

TEST_F(TimeBarTest, ZeroDurationShowsTheLastFillAndOtherStatesChangeNothing) {
    DeliverState(300, 1, 1000);
    Run(0.4);
    const float fill = image->fillAmount;
    EXPECT_NEAR(fill, 0.6f, 1e-6);
    // A zero length sets the time to 0 but keeps the fill at 0.6, even as frames pass; computing
    // it from the new values would mean 0 / 0.
    DeliverState(300, 1, 0);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    Run(0.2);
    EXPECT_FLOAT_EQ(image->fillAmount, fill);

    DeliverState(100, 1, 9000);
    // Names another player, yet the bar stays visible, since only a timed phase of someone else
    // hides it.
    DeliverState(303, 2, 9000);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_EQ(bar->time, 0);
}

// Each frame is cut to whole milliseconds and the remainder is not carried over, so 100 frames of
// 0.9 ms take away nothing although they add up to 90 ms.
TEST_F(TimeBarTest, FramesShorterThanAMillisecondSubtractNothing) {
    DeliverState(300, 1, 1000);
    for (int i = 0; i < 100; ++i) runtime.Step(0.0009);
    EXPECT_EQ(bar->time, 1000);
    runtime.Step(0.0025);  // 2.5 ms counts as 2
    EXPECT_EQ(bar->time, 998);
}

TEST_F(TimeBarTest, IgnoresOtherCodes) {
    // The same state would start the bar under code 30102, which DeliverState uses.
    Deliver(30103, State(300, 1, 1000));
    EXPECT_EQ(bar->time, 0);
    EXPECT_FLOAT_EQ(group->alpha, 0);
}

}  // namespace
}  // namespace yut::test
