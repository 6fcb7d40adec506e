#pragma once
// Easing curves: map a tween's progress t (0..1) to the share of the change applied. Every curve
// gives exactly 0 at t = 0 and exactly 1 at t = 1, so a finished tween lands on its end value
// bit for bit; in between, Back and Elastic overshoot (values below 0 or above 1).
//
//   float share = EvaluateEase(Ease::OutQuad, 0.5f);   // 0.75
//   auto ease = EaseFromName("InOutBack");             // std::optional<Ease>
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

float EvaluateEase(Ease ease, float t);

// The curve named as in an editor ("OutQuad", "InOutBounce"); nullopt for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace engine
