#pragma once
// A state-machine animator on a scene object: plays the clip of its current state, moves between
// states on triggers and at exit times, and reports the current state's normalized time (0 at
// its start, 1 when its clip has played once to the end, beyond that while it stays).
//
//   animator->Rebind();                           // back to the default state, triggers cleared
//   animator->SetTrigger("ActivateSkill");        // taken by the next transition that needs it
//   if (animator->GetCurrentAnimatorStateInfo(0).normalizedTime < 1) return;   // still busy
//
// It advances once per frame in the Frame phase after the tweens, while enabled and active. A
// trigger set during a frame is seen in that frame's step; the state it leads to starts at time 0
// and its pose is applied at once. Play and Rebind enter their state at once; its time advances
// from the next step. A trigger no transition takes stays set until one does.
// Curves bind to the objects named by their paths when the animator wakes and on Rebind.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animator/AnimatorController.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/HookHandle.hpp"
#include "engine/core/Ref.hpp"

namespace engine {

class IColorTarget;
class Object;

struct AnimatorStateInfo {
    std::string_view name;
    float normalizedTime = 0;
    float length = 0;
    bool loop = false;
    bool IsName(std::string_view state) const { return name == state; }
};

class Animator : public Component {
public:
    // Editor fields
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    // Binds the curves again and returns to the default state at time 0, triggers cleared.
    void Rebind();
    // Jumps to a state at a share of its clip.
    void Play(std::string_view state, float normalizedTime = 0);
    // Layer 0 is the only layer.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;

    // One step; the frame hook calls it with the frame's time step.
    void Advance(double dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Binding {
        Ref<Object> object;
        IColorTarget* color = nullptr;
        std::shared_ptr<const LifeState> colorLife;
    };

    bool EnsureBound();
    void Enter(int state, double time);
    void Apply();
    void ApplyCurve(const AnimationCurve& curve, const Binding& binding, float time);
    bool TakeTransition();
    float NormalizedTime() const;

    const AnimatorController* bound_ = nullptr;
    std::vector<std::size_t> clipBindings_;  // first binding of each clip
    std::vector<Binding> bindings_;
    std::vector<char> triggers_;
    int state_ = -1;
    double stateTime_ = 0;
    HookHandle hook_;
};

}  // namespace engine
