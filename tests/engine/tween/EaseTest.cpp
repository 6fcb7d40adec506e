/*
 * Checks the easing functions as plain maths, with no runtime. The hand-written list of curves
 * drives the end-value and name checks, while a separate table holds mid-curve values worked out
 * by hand. Exact ends matter because the tween tests compare landed values with ==.
 */
#include "engine/tween/Ease.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A new ease has to be added here as well, or the end-value and name loops skip it without
// failing.
constexpr Ease kAll[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(EaseTest, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne) {
    for (Ease ease : kAll) {
        SCOPED_TRACE(std::string(EaseName(ease)));
        EXPECT_EQ(EvaluateEase(ease, 0.0f), 0.0f);
        EXPECT_EQ(EvaluateEase(ease, 1.0f), 1.0f);
        // Past the ends (a long last frame) the curve holds its end value.
        EXPECT_EQ(EvaluateEase(ease, -0.5f), 0.0f);
        EXPECT_EQ(EvaluateEase(ease, 1.5f), 1.0f);
        // Just inside the ends it is close to them, so nothing jumps on the last frame.
        EXPECT_NEAR(EvaluateEase(ease, 1e-6f), 0.0f, 0.01f);
        // The tolerance leaves room for the exponential curves: InExpo fits 2^(10(t - 1)), which
        // is still about 0.001 next to t = 0 although the value at 0 must be exactly 0.
        EXPECT_NEAR(EvaluateEase(ease, 1.0f - 1e-6f), 1.0f, 0.01f);
    }
}

TEST(EaseTest, MidValuesFollowTheClassicCurves) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Worked values: InOutCubic at 0.75 is 1 - 0.5^3 / 2 = 0.9375, and OutBack at 0.5 is 1 -
    // 2.70158 * 0.125 + 1.70158 * 0.25 = 1.0876975.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutSine, 0.5f, 0.70710678f},
        // Back pulls below the start first: (c2 + 1) * 0.5 - c2 with c2 = 1.70158 * 1.525, times 0.25 / 2.
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        // (1 - OutBounce(0.5)) / 2 with OutBounce(0.5) = 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75.
        {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesAreRefused) {
    for (Ease ease : kAll) {
        EXPECT_EQ(EaseFromName(EaseName(ease)), ease);
    }
    // Begins with the valid name OutQuad, so matching by prefix would fail here.
    EXPECT_EQ(EaseFromName("OutQuadratic"), std::nullopt);
    EXPECT_EQ(EaseFromName(""), std::nullopt);
}

}  // namespace
}  // namespace engine
