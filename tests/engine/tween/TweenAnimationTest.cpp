/*
 * Tests the component that plays tweens described in JSON. A helper attaches it and fills its
 * fields inside a builder run, so it wakes fully configured, and the tests then drive it through
 * Play, Pause, Rewind and Restart while stepping frames. Problems surface in two places: FromJson
 * returns a list of bad fields, while targets that can't be resolved are logged when the component
 * wakes.
 */
#include "engine/tween/TweenAnimation.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TweenFixture.hpp"
#include "engine/log/Log.hpp"
#include "engine/tween/TweenSystem.hpp"

namespace engine::test {
namespace {

class TweenAnimationTest : public TweenFixture {
protected:
    TweenAnimation& Authored(Object& on, const char* json) {
        // As a scene loader builds it: the fields are set before the component wakes.
        TweenAnimation* animation = nullptr;
        runtime.RunBuilder([&] {
            animation = on.AddComponent<TweenAnimation>();
            // FromJson returns its problems, so a mistake in a test's own JSON fails here and not
            // later as a puzzling value.
            EXPECT_TRUE(animation->FromJson(nlohmann::json::parse(json)).empty());
        });
        return *animation;
    }
};

TEST_F(TweenAnimationTest, PopPlaysWhenEnabledAndRestartReplaysFromTheBeginning) {
    Object& image = Make("image");
    TweenAnimation& pop = Authored(image, R"({"tweens": [
        {"type": "Scale", "from": 0, "to": 1, "duration": 0.25, "ease": "OutBack"}]})");
    Frames(1);
    EXPECT_EQ(image.transform().localScale(), glm::vec3(0.0f));
    Frames(2);
    EXPECT_EQ(image.transform().localScale(), glm::vec3(1.0f));
    // The finished tweens are kept, which is what lets Restart replay them.
    EXPECT_TRUE(pop.IsComplete());

    // As a new result arrives: hide at scale 0, show, restart.
    image.transform().SetLocalScale(glm::vec3(0.0f));
    pop.Restart();
    EXPECT_TRUE(pop.IsPlaying());
    // One frame takes the start and one runs to half time, where OutBack gives about 1.088.
    Frames(2);
    EXPECT_GT(image.transform().localScale().x, 1.0f) << "out-back overshoots on the way";
    Frames(1);
    EXPECT_EQ(image.transform().localScale(), glm::vec3(1.0f));
}

TEST_F(TweenAnimationTest, GlowWaitsForPlayAndRewindPausesAtTheStart) {
    Object& entry = Make("entry");
    Swatch& glow = *runtime.CreateObject("Glow", &entry).AddComponent<Swatch>();
    TweenAnimation& overlay = Authored(entry, R"({"autoPlay": false, "tweens": [
        {"type": "Fade", "targetPath": "Glow", "from": 1, "to": 0.25, "duration": 0.5,
         "ease": "Linear", "loops": -1, "loopType": "Yoyo"}]})");
    Frames(4);
    // Counting writes shows that even the "from" value isn't applied before Play.
    EXPECT_EQ(glow.writes, 0) << "not played yet";

    overlay.Play();
    Frames(1 + 2);
    // Halfway from 1 to 0.25: 1 - 0.75 / 2 = 0.625.
    EXPECT_EQ(glow.color.a, 0.625f);
    overlay.Pause();
    Frames(3);
    EXPECT_EQ(glow.color.a, 0.625f);
    EXPECT_FALSE(overlay.IsPlaying());

    overlay.Play();
    // The first frame after Play doesn't move the clock, also when resuming. From 0.25 s, three
    // more frames reach 0.625 s, a quarter of the way back: 0.25 + 0.75 / 4 = 0.4375.
    Frames(1 + 3);  // past the end of the first round, on the way back
    EXPECT_EQ(glow.color.a, 0.4375f);

    overlay.Rewind();
    // Rewind writes the start value at once, without waiting for a frame.
    EXPECT_EQ(glow.color.a, 1.0f);
    Frames(3);
    EXPECT_EQ(glow.color.a, 1.0f);
    overlay.Play();
    Frames(1 + 1);
    EXPECT_EQ(glow.color.a, 0.8125f);
}

TEST_F(TweenAnimationTest, TweensDieWithTheComponentAndMissingTargetsAreNamed) {
    Object& image = Make("image");
    TweenAnimation& pop = Authored(image, R"({"tweens": [{"type": "LocalMove", "to": [3, 0], "duration": 1}]})");
    Frames(2);
    runtime.Destroy(pop);
    // The destroy takes effect at the end of this frame, so the resting position is read after it.
    Frames(1);
    const glm::vec3 left = image.transform().localPosition();
    Frames(4);
    EXPECT_EQ(image.transform().localPosition(), left);
    EXPECT_EQ(TweenSystem::Current().pool().ActiveCount(), 0u);

    LogCapture capture;
    Object& plain = Make("plain");
    // Two different failures in one list: the object has no colour target, and the child path
    // finds nothing. Both are reported, so the first doesn't stop the second. No frame is needed
    // for the messages to appear.
    Authored(plain, R"({"tweens": [{"type": "Color", "to": "#FF000080"}, {"type": "Scale", "targetPath": "Nope"}]})");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "\"plain\" has no colour to tween"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "(\"Nope\")"));
}

TEST_F(TweenAnimationTest, FromJsonNamesEveryBadField) {
    TweenAnimation animation;
    const auto problems = animation.FromJson(nlohmann::json::parse(R"({
        "autoPlay": 3,
        "tweens": [{"type": "Spin"},
                   {"type": "Fade", "to": [1, 2]},
                   {"ease": "OutQuadratic", "loops": 0, "duration": -1, "bogus": 1}],
        "extra": 1})"));
    // Alphabetical by key and not in the order of the text above, which matches how nlohmann::json
    // iterates object keys. Fields left out, such as the type of the third entry, aren't problems.
    const std::vector<std::string> expected{
        "autoPlay: expected true or false",
        "extra: unknown field",
        "tweens[0].type: unknown tween type \"Spin\"",
        "tweens[1].to: expected a number for a Fade tween, got [1,2]",
        "tweens[2].bogus: unknown field",
        "tweens[2].duration: expected seconds (a number, 0 or more), got -1",
        "tweens[2].ease: unknown ease \"OutQuadratic\"",
        "tweens[2].loops: expected a count of 1 or more, or -1 for ever, got 0",
    };
    EXPECT_EQ(problems, expected);
    // Entries with bad fields stay in the list, so the indices still match the JSON.
    ASSERT_EQ(animation.tweens.size(), 3u);
    EXPECT_EQ(animation.tweens[1].type, TweenAnimation::TweenType::Fade);
    EXPECT_EQ(animation.tweens[2].ease, Ease::OutQuad) << "a bad value keeps the default";
    EXPECT_TRUE(animation.autoPlay);
}

}  // namespace
}  // namespace engine::test
