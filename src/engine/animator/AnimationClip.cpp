/*
 * Samples keyed curves and maps animated properties to and from their text names. To play a clip,
 * LocalTime first folds the state's running time into the clip, and each curve is then sampled at
 * the result. Sampling relies on keys sorted by time and does not check that.
 */
#include "engine/animator/AnimationClip.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine {

namespace {

constexpr std::array<std::pair<AnimatedProperty, std::string_view>, 7> kNames{{
    {AnimatedProperty::LocalPosition, "localPosition"},
    {AnimatedProperty::LocalScale, "localScale"},
    {AnimatedProperty::LocalEulerAngles, "localEulerAngles"},
    {AnimatedProperty::AnchoredPosition, "anchoredPosition"},
    {AnimatedProperty::Color, "color"},
    {AnimatedProperty::Alpha, "alpha"},
    {AnimatedProperty::Active, "active"},
}};

}  // namespace

std::optional<AnimatedProperty> AnimatedPropertyFromName(std::string_view name) {
    for (const auto& [property, text] : kNames) {
        if (text == name) return property;
    }
    return std::nullopt;
}

std::string_view AnimatedPropertyName(AnimatedProperty property) {
    for (const auto& [p, text] : kNames) {
        if (p == property) return text;
    }
    return "?";
}

// Holds the first and last values outside the keys, so the search below always has a key on both
// sides. Between keys at 1 and 3 with values 10 and 20, time 1.5 gives u = 0.25 and 12.5.
glm::vec4 AnimationCurve::Sample(float time) const {
    if (keys.empty()) return glm::vec4(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first key after the time ends the span.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    if (property == AnimatedProperty::Active) return a.value;
    const float span = b.time - a.time;
    const float u = span > 0 ? (time - a.time) / span : 1.0f;
    return a.value + (b.value - a.value) * u;
}

// At length 2, a time of 5.5 gives 1.5 when looping and 2 otherwise. A looping clip at exactly 4
// is back at 0.
float AnimationClip::LocalTime(double stateTime) const {
    if (length <= 0) return 0;
    if (stateTime <= 0) return 0;
    if (loop) return static_cast<float>(std::fmod(stateTime, static_cast<double>(length)));
    return static_cast<float>(std::min(stateTime, static_cast<double>(length)));
}

}  // namespace engine
