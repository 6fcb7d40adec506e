#pragma once
// An animator clip: curves of keyed values over time, each driving one property of the animated
// object or of a descendant named by its path ("" is the object itself, "Panel/Icon" a grandchild).
// Values between keys are linear; the `Active` property steps (the last key at or before the time).
//
//   clip.curves.push_back({"Icon", AnimatedProperty::LocalScale, {{0, {0, 0, 0, 0}}, {0.3f, {1, 1, 1, 0}}}});
//   glm::vec4 v = clip.curves[0].Sample(0.15f);     // (0.5, 0.5, 0.5, 0)
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class AnimatedProperty { LocalPosition, LocalScale, LocalEulerAngles, AnchoredPosition, Color, Alpha, Active };

std::optional<AnimatedProperty> AnimatedPropertyFromName(std::string_view name);
std::string_view AnimatedPropertyName(AnimatedProperty property);

struct Keyframe {
    float time = 0;
    glm::vec4 value{0.0f};
};

struct AnimationCurve {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<Keyframe> keys;  // by time

    glm::vec4 Sample(float time) const;
};

struct AnimationClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimationCurve> curves;

    // The time within the clip for a state that has played `stateTime` seconds.
    float LocalTime(double stateTime) const;
};

}  // namespace engine
