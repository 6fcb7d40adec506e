#pragma once
// The state machine an Animator runs: states playing clips, triggers, and transitions that fire on
// a trigger, at an exit time (a share of the state's clip: 1 = its end), or both. Transitions are
// instant and tried in the order listed; "Any" as the source matches every state.
//
// File form:
//   {"defaultState": "Idle", "triggers": ["ActivateSkill"],
//    "clips": [{"name": "Show", "length": 1.2, "loop": false, "curves": [
//        {"path": "Character", "property": "localScale", "keys": [[0, 0], [0.3, 1]]},
//        {"path": "", "property": "alpha", "keys": [{"time": 1.0, "value": 1}, {"time": 1.2, "value": 0}]}]}],
//    "states": [{"name": "Idle"}, {"name": "Show", "clip": "Show", "speed": 1}],
//    "transitions": [{"from": "Idle", "to": "Show", "trigger": "ActivateSkill"},
//                    {"from": "Show", "to": "Idle", "exitTime": 1}]}
//
// A controller is an asset of its own, a .json file of that form under animators/: a scene names
// it by path ("controller": "animators/skill_banner").
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animator/AnimationClip.hpp"

namespace engine {

struct ResourceType;

struct AnimatorState {
    std::string name;
    int clip = -1;  // none: the state has played to its end at once
    float speed = 1;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    int trigger = -1;  // none: fires on the exit time alone
    bool hasExitTime = false;
    float exitTime = 1;
};

class AnimatorController {
public:
    std::vector<AnimationClip> clips;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<std::string> triggers;
    int defaultState = 0;

    int FindState(std::string_view name) const;
    int FindTrigger(std::string_view name) const;
    const AnimationClip* ClipOf(int state) const;

    // Reads a controller file (the form above); any problem fails it, and `error` names the file and
    // every problem, each by its field ("animators/banner.json: states[1].clip: no clip named \"B\"").
    static std::shared_ptr<const AnimatorController> Parse(std::string_view text, const std::string& file,
                                                           std::string& error);
    // The asset kind: a controller file fails to load on any problem, which the error names.
    static ResourceType ResourceDescription();
};

}  // namespace engine
