/*
 * Checks the scale a CanvasScaler computes for a given screen size, calling ScaleFor directly
 * without stepping a frame. One scaler serves a table of screens and match modes, then is switched
 * to a constant scale.
 */
#include "engine/ui/CanvasScaler.hpp"

#include <gtest/gtest.h>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"

namespace engine {
namespace {

TEST(CanvasScalerTest, ScalesFromTheReferenceResolutionByMatchMode) {
    struct Case {
        const char* name;
        glm::vec2 screen;
        ScreenMatchMode mode;
        float match;
        float expected;
    };
    // At 1024x768 the width ratio is 1024 / 1280 = 0.8 and the height ratio 768 / 720 = 1.06667.
    // An even blend of their logarithms is sqrt(0.8 × 1.06667) = 0.92376; Expand takes the smaller
    // ratio and Shrink the larger. Ratios 2 and 0.5 cancel to 1, where a plain average would give
    // 1.25.
    const Case cases[] = {
        {"reference itself", {1280, 720}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.0f},
        {"full HD", {1920, 1080}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.5f},
        {"4:3 blends width and height in log space", {1024, 768}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 0.92376f},
        {"4:3 by width", {1024, 768}, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 0.8f},
        {"4:3 by height", {1024, 768}, ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1.06667f},
        {"twice as wide, half as high", {2560, 360}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.0f},
        {"expand keeps the reference on screen", {1024, 768}, ScreenMatchMode::Expand, 0.5f, 0.8f},
        {"shrink fills the screen", {1024, 768}, ScreenMatchMode::Shrink, 0.5f, 1.06667f},
        {"empty screen", {0, 0}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.0f},
    };
    Runtime runtime;
    auto* scaler = runtime.CreateObject("Canvas").AddComponent<CanvasScaler>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scaler->screenMatchMode = c.mode;
        scaler->matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler->ScaleFor(c.screen), c.expected, 1e-4f);
    }
    scaler->uiScaleMode = ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 2;
    // The screen must not matter in this mode: scaling by the reference would give 1.5 here.
    EXPECT_EQ(scaler->ScaleFor({1920, 1080}), 2.0f);
}

}  // namespace
}  // namespace engine
