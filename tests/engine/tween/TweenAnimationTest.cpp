/*
 * Builds tween components from JSON entries and steps them through fixed 1/8 s frames, checking
 * the values they write to transforms and a colour target. Playback tests go through one helper
 * that expects a clean load; the bad-field test calls the builder directly to inspect the problems
 * it returns. Frame counts written as 1 + n separate the frame in which a tween starts or resumes
 * from the n that advance its clock.
 */
#include "engine/tween/TweenAnimation.hpp"

#include <gtest/gtest.h>

#include "TweenFixture.hpp"
#include "engine/log/Log.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "support/AuthoredComponent.hpp"

namespace engine::test {
namespace {

class TweenAnimationTest : public TweenFixture {
protected:
    // As the scene loader builds it from a component entry: the fields are set before it wakes.
    TweenAnimation& Authored(Object& on, const char* fields) {
        // The text is spliced in after a comma, so it must hold at least one member and no
        // trailing comma.
        auto built = support::BuildAuthored<TweenAnimation>(
            runtime, on, std::string(R"({"component": "TweenAnimation", )") + fields + "}");
        EXPECT_TRUE(built.problems.empty()) << built.Describe();
        return *built.component;
    }
};

TEST_F(TweenAnimationTest, PopPlaysWhenEnabledAndRestartReplaysFromTheBeginning) {
    Object& image = Make("image");
    TweenAnimation& pop = Authored(image, R"("tweens": [
        {"type": "Scale", "from": [0, 0, 0, 0], "to": [1, 1, 1, 0], "duration": 0.25, "ease": "OutBack"}])");
    Frames(1);
    EXPECT_EQ(image.transform().localScale(), glm::vec3(0.0f));
    Frames(2);
    EXPECT_EQ(image.transform().localScale(), glm::vec3(1.0f));
    EXPECT_TRUE(pop.IsComplete());

    // As a new result arrives: hide at scale 0, show, restart.
    image.transform().SetLocalScale(glm::vec3(0.0f));
    pop.Restart();
    EXPECT_TRUE(pop.IsPlaying());
    // One starting frame plus 0.125 s puts the replay at half of its 0.25 s, where the curve is
    // above 1; the next frame lands on the end.
    Frames(2);
    EXPECT_GT(image.transform().localScale().x, 1.0f) << "out-back overshoots on the way";
    Frames(1);
    EXPECT_EQ(image.transform().localScale(), glm::vec3(1.0f));
}

TEST_F(TweenAnimationTest, GlowWaitsForPlayAndRewindPausesAtTheStart) {
    Object& entry = Make("entry");
    Swatch& glow = *runtime.CreateObject("Glow", &entry).AddComponent<Swatch>();
    TweenAnimation& overlay = Authored(entry, R"("autoPlay": false, "tweens": [
        {"type": "Fade", "targetPath": "Glow", "from": [1, 0, 0, 0], "to": [0.25, 0, 0, 0], "duration": 0.5,
         "ease": "Linear", "loops": -1, "loopType": "Yoyo"}])");
    Frames(4);
    // Counting writes also catches a write of the starting alpha 1, which equals the swatch's
    // initial colour.
    EXPECT_EQ(glow.writes, 0) << "not played yet";

    overlay.Play();
    // 0.25 s of 0.5 s: 1 - 0.75 * 0.5 = 0.625. A fade takes its alpha from the first number of the
    // vector.
    Frames(1 + 2);
    EXPECT_EQ(glow.color.a, 0.625f);
    overlay.Pause();
    Frames(3);
    EXPECT_EQ(glow.color.a, 0.625f);
    EXPECT_FALSE(overlay.IsPlaying());

    overlay.Play();
    // Resuming costs a frame too, so the clock goes from 0.25 to 0.625 s: a quarter of the way
    // back, 0.25 + 0.75 * 0.25 = 0.4375.
    Frames(1 + 3);  // past the end of the first round, on the way back
    EXPECT_EQ(glow.color.a, 0.4375f);

    overlay.Rewind();
    EXPECT_EQ(glow.color.a, 1.0f);
    Frames(3);
    EXPECT_EQ(glow.color.a, 1.0f);
    overlay.Play();
    Frames(1 + 1);
    EXPECT_EQ(glow.color.a, 0.8125f);
}

TEST_F(TweenAnimationTest, TweensDieWithTheComponentAndMissingTargetsAreNamed) {
    Object& image = Make("image");
    TweenAnimation& pop = Authored(image, R"("tweens": [{"type": "LocalMove", "to": [3, 0, 0, 0], "duration": 1}])");
    Frames(2);
    runtime.Destroy(pop);
    Frames(1);
    const glm::vec3 left = image.transform().localPosition();
    // The one-second move would still be under way in these frames, so an unchanged position shows
    // that it stopped.
    Frames(4);
    EXPECT_EQ(image.transform().localPosition(), left);
    EXPECT_EQ(TweenSystem::Current().pool().ActiveCount(), 0u);

    // Must exist before the build, because both errors are logged while Authored runs; they are
    // not among the loader's problems, which it expects to be empty.
    LogCapture capture;
    Object& plain = Make("plain");
    Authored(plain, R"("tweens": [{"type": "Color", "to": "#FF000080"}, {"type": "Scale", "targetPath": "Nope"}])");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "\"plain\" has no colour to tween"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "(\"Nope\")"));
}

TEST_F(TweenAnimationTest, TheSceneLoaderNamesEveryBadFieldAndKeepsItsDefault) {
    Object& thing = Make("thing");
    const auto built = support::BuildAuthored<TweenAnimation>(runtime, thing, R"({"component": "TweenAnimation",
        "autoPlay": 3,
        "tweens": [{"type": "Spin"},
                   {"type": "Fade", "to": [1, 2]},
                   {"ease": "OutQuadratic", "loops": "twice", "duration": "long", "bogus": 1}],
        "extra": 1})");
    std::vector<std::string> fields;
    for (const auto& p : built.problems) fields.push_back(p.field);
    const std::vector<std::string> expected{
        "TweenAnimation.autoPlay",        "TweenAnimation.tweens[0].type",  "TweenAnimation.tweens[1].to",
        "TweenAnimation.tweens[2].ease",  "TweenAnimation.tweens[2].loops", "TweenAnimation.tweens[2].duration",
        "TweenAnimation.tweens[2].bogus", "TweenAnimation.extra",
    };
    // The comparison is ordered: problems come in the order the fields are written, unknown keys
    // included.
    EXPECT_EQ(fields, expected) << built.Describe();
    EXPECT_NE(built.Describe().find("got \"Spin\""), std::string::npos);
    ASSERT_NE(built.component, nullptr);
    const TweenAnimation& animation = *built.component;
    ASSERT_EQ(animation.tweens.size(), 3u);
    EXPECT_EQ(animation.tweens[1].type, TweenAnimation::TweenType::Fade);
    EXPECT_EQ(animation.tweens[2].ease, Ease::OutQuad) << "a bad value keeps the default";
    EXPECT_TRUE(animation.autoPlay);
}

}  // namespace
}  // namespace engine::test
