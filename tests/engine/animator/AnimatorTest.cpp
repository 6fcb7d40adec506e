/*
 * Steps an Animator through a real Runtime and checks its states, its triggers and the values its
 * curves write to transforms, active flags and a colour. The fixture writes a controller asset,
 * builds a three-level hierarchy and attaches the animator from authored JSON; the tests then set
 * a trigger or play a state, step frames and read the state info back. The last test leaves the
 * runtime out and feeds controller text straight to the parser, comparing whole error strings.
 */
#include "engine/animator/Animator.hpp"

#include <gtest/gtest.h>

#include "engine/core/ColorTarget.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "support/AuthoredComponent.hpp"
#include "support/TempAssets.hpp"

namespace engine {
namespace {

// Stands in for a visible component on the banner: the "alpha" and "color" curves with an empty
// path end up in its color field, where the tests read them.
class Tint : public Component, public IColorTarget {
public:
    glm::vec4 GetColor() const override { return color; }
    void SetColor(const glm::vec4& value) override { color = value; }
    glm::vec4 color{1.0f};
};

// A banner: idle until "ActivateSkill", then a one-second show that returns to idle at its end.
constexpr const char* kBanner = R"({
    "defaultState": "Idle",
    "triggers": ["ActivateSkill"],
    "clips": [
        {"name": "Show", "length": 1.0, "curves": [
            {"path": "Character", "property": "localScale", "keys": [[0, 0], [0.5, 1]]},
            {"path": "", "property": "alpha", "keys": [[0, 1], [0.75, 1], [1.0, 0]]},
            {"path": "Character/Spark", "property": "active", "keys": [[0, false], [0.5, true]]}]},
        {"name": "Pulse", "loop": true, "curves": [
            {"path": "", "property": "color", "keys": [[0, [1, 1, 1, 1]], [0.5, [1, 0, 0, 1]]]}]}],
    "states": [{"name": "Idle"}, {"name": "Show", "clip": "Show"}, {"name": "Pulse", "clip": "Pulse"}],
    "transitions": [{"from": "Idle", "to": "Show", "trigger": "ActivateSkill"},
                    {"from": "Show", "to": "Idle", "exitTime": 1}]})";

class AnimatorTest : public ::testing::Test {
protected:
    // An eighth of a second is exact in binary, so summed frame times such as 0.875 can be
    // compared with EXPECT_EQ.
    static constexpr double kFrame = 0.125;

    AnimatorTest() {
        // Written first, because the authored component below names this asset by its path without
        // the extension.
        assets.Write("animators/banner.json", kBanner);
        runtime.RunBuilder([&] {
            banner = &runtime.CreateObject("Banner");
            character = &runtime.CreateObject("Character", banner);
            spark = &runtime.CreateObject("Spark", character);
            tint = banner->AddComponent<Tint>();
        });
        // As a scene file holds it: the controller is an asset named by path.
        const auto built = support::BuildAuthored<Animator>(
            runtime, *banner, R"({"component": "Animator", "controller": "animators/banner"})");
        EXPECT_TRUE(built.problems.empty()) << built.Describe();
        animator = built.component;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Step(kFrame);
    }
    AnimatorStateInfo Info() const { return animator->GetCurrentAnimatorStateInfo(0); }

    // Declared before the runtime, so the files are there until the runtime has been torn down.
    // The raw pointers below are borrowed from the runtime's objects.
    support::TempAssets assets;
    Runtime runtime;
    Object* banner = nullptr;
    Object* character = nullptr;
    Object* spark = nullptr;
    Tint* tint = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerStartsTheShowWhoseNormalizedTimeCountsItsClipAndEndReturnsToIdle) {
    Frames(1);
    EXPECT_TRUE(Info().IsName("Idle"));
    EXPECT_EQ(Info().normalizedTime, 1.0f) << "a state without a clip has played at once";

    // Puts the animator back at its default state, so the frame counts below start from a known
    // point.
    animator->Rebind();
    animator->SetTrigger("ActivateSkill");
    // Setting a trigger only records it; the transition is taken in the next step.
    EXPECT_TRUE(Info().IsName("Idle"));
    Frames(1);
    EXPECT_TRUE(Info().IsName("Show"));
    // The step that enters Show applies the clip at time 0 and does not advance it, hence the zero
    // scale and the hidden spark.
    EXPECT_EQ(Info().normalizedTime, 0.0f);
    EXPECT_FLOAT_EQ(Info().length, 1.0f);
    EXPECT_EQ(character->transform().localScale(), glm::vec3(0.0f));
    EXPECT_FALSE(spark->activeSelf());
    EXPECT_FALSE(animator->IsTriggerSet("ActivateSkill")) << "the transition took it";

    // Two frames are 0.25 s of the 1 s clip. The scale runs 0 to 1 over 0.5 s, so it is halfway.
    Frames(2);
    EXPECT_EQ(Info().normalizedTime, 0.25f);
    EXPECT_FLOAT_EQ(character->transform().localScale().x, 0.5f);
    Frames(2);
    EXPECT_EQ(character->transform().localScale(), glm::vec3(1.0f));
    EXPECT_TRUE(spark->activeSelf()) << "active steps on at its key";
    // Seven frames in, at 0.875 s, alpha is halfway between its keys 1 at 0.75 and 0 at 1.0.
    Frames(3);
    EXPECT_EQ(Info().normalizedTime, 0.875f);
    EXPECT_FLOAT_EQ(tint->color.a, 0.5f);
    Frames(1);  // the clip's end: back to idle in the same step
    EXPECT_TRUE(Info().IsName("Idle"));
    EXPECT_EQ(Info().normalizedTime, 1.0f);
}

TEST_F(AnimatorTest, UntakenTriggerWaitsForATransitionAndRebindClearsIt) {
    animator->SetTrigger("ActivateSkill");
    Frames(2);
    ASSERT_TRUE(Info().IsName("Show"));
    animator->SetTrigger("ActivateSkill");  // Show has no transition on it: it stays set
    // The first two frames left Show at 0.125, so seven more bring it to 1.0 and its exit. The
    // waiting trigger is not spent in that same step, which is why Idle can be seen for one frame.
    Frames(7);
    EXPECT_TRUE(Info().IsName("Idle"));
    Frames(1);
    EXPECT_TRUE(Info().IsName("Show"));

    // Rebind must drop the pending trigger as well as the state; the three frames afterwards would
    // enter Show if it were still set.
    animator->SetTrigger("ActivateSkill");
    animator->Rebind();
    EXPECT_TRUE(Info().IsName("Idle"));
    EXPECT_FALSE(animator->IsTriggerSet("ActivateSkill"));
    Frames(3);
    EXPECT_TRUE(Info().IsName("Idle"));
}

TEST_F(AnimatorTest, LoopingClipKeepsCountingAndADisabledAnimatorStandsStill) {
    animator->Play("Pulse");
    // After Play the first frame already advances the clip, so two frames give 0.25 s, halfway
    // from white to red.
    Frames(2);
    EXPECT_EQ(tint->color, glm::vec4(1, 0.5f, 0.5f, 1));
    // Nine frames make 1.125 s, which is 0.125 s into the third pass: a quarter of the way to red,
    // so green and blue are 0.75.
    Frames(7);
    EXPECT_EQ(Info().normalizedTime, 2.25f) << "a 0.5 s loop, 1.125 s in";
    EXPECT_EQ(tint->color, glm::vec4(1, 0.75f, 0.75f, 1));

    animator->SetEnabled(false);
    Frames(4);
    EXPECT_EQ(Info().normalizedTime, 2.25f);
    animator->SetEnabled(true);
    // Time resumes from where it stopped: 1.25 s over 0.5 s is 2.5, with the four disabled frames
    // not counted.
    Frames(1);
    EXPECT_EQ(Info().normalizedTime, 2.5f);
}

TEST(AnimatorControllerTest, AControllerFileNamesEveryBadFieldAndFailsToLoad) {
    std::string error;
    // One text holds all the faults, to show that parsing goes on after the first and returns null
    // only at the end.
    EXPECT_EQ(AnimatorController::Parse(R"({
        "defaultState": "Nap",
        "triggers": ["Go"],
        "clips": [{"name": "A", "curves": [{"property": "spin", "keys": [[0, 1]]},
                                           {"property": "localPosition", "keys": [[0, 1], [-1, [0, 0, 0]]]}]}],
        "states": [{"name": "Idle"}, {"name": "Run", "clip": "B"}],
        "transitions": [{"from": "Idle", "to": "Fly", "trigger": "Go"},
                        {"from": "Idle", "to": "Run", "trigger": "Stop"},
                        {"from": "Idle", "to": "Run"}]})",
                                        "animators/bad.json", error),
              nullptr);
    // The full string pins the order too: clips and states come before defaultState, although
    // defaultState stands first in the text, and transitions come last.
    EXPECT_EQ(error,
              "animators/bad.json: "
              "clips[0].curves[0].property: unknown property \"spin\"; "
              "clips[0].curves[1].keys[0]: value 1 does not fit localPosition; "
              "clips[0].curves[1].keys[1]: expected [time, value] or {\"time\", \"value\"} with a time of 0 or more; "
              "states[1].clip: no clip named \"B\"; "
              "defaultState: no state named \"Nap\"; "
              "transitions[0].to: no state named \"Fly\"; "
              "transitions[1].trigger: no trigger named \"Stop\"; "
              "transitions[2]: needs a trigger, an exitTime or both");

    // The same error string is passed again, so a match also shows that the earlier message was
    // replaced and not added to.
    EXPECT_EQ(AnimatorController::Parse(R"({"states": []})", "animators/empty.json", error), nullptr);
    EXPECT_EQ(error, "animators/empty.json: states: expected a list of at least one state");
    EXPECT_EQ(AnimatorController::Parse("{", "animators/cut.json", error), nullptr);
    EXPECT_EQ(error, "animators/cut.json: not valid JSON");
    EXPECT_NE(AnimatorController::Parse(kBanner, "animators/banner.json", error), nullptr);
}

}  // namespace
}  // namespace engine
