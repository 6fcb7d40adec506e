/*
 * Keeps one current state and its clock, and writes the sampled curves of that state's clip to
 * scene objects. Rebind resolves the curve targets once into a flat table; while enabled, the
 * frame hook calls Advance, which moves the clock, tries the transitions and applies the pose
 * through that table. The table and the trigger flags fit one controller only, so SetTrigger, Play
 * and Advance go through EnsureBound first, and the const readers compare the pointer themselves.
 */
#include "engine/animator/Animator.hpp"

#include "engine/core/ColorTarget.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"

namespace engine {

void Animator::Awake() { Rebind(); }

// State, clock and triggers are left alone here and in OnDisable, so an animator switched off and
// on again resumes where it stopped.
void Animator::OnEnable() {
    hook_ = runtime().AddHook(
        FramePhase::Frame, [this] { Advance(runtime().deltaTime()); }, HookPriority::Animation);
}

void Animator::OnDisable() { hook_.Reset(); }

// A controller swapped in from outside is noticed by its address; the rebind that follows restarts
// at the default state and drops pending triggers.
bool Animator::EnsureBound() {
    if (!controller) return false;
    if (bound_ != controller.get()) Rebind();
    return true;
}

void Animator::Rebind() {
    // Set before the early return, so a controller without states is not bound again on every
    // call.
    bound_ = controller.get();
    bindings_.clear();
    clipBindings_.clear();
    triggers_.assign(controller ? controller->triggers.size() : 0, 0);
    state_ = -1;
    stateTime_ = 0;
    if (!controller || controller->states.empty()) return;
    for (const AnimationClip& clip : controller->clips) {
        // Offset of this clip's first binding: clips with 2 and 3 curves give 0 and 2, so curve 1
        // of the second clip is bindings_[3].
        clipBindings_.push_back(bindings_.size());
        for (const AnimationCurve& curve : clip.curves) {
            Binding binding;
            Object* target = curve.path.empty() ? &gameObject() : gameObject().FindChild(curve.path);
            if (!target) {
                Log::Warning("Animator on \"{}\": clip \"{}\" animates \"{}\", which is not there", gameObject().name,
                             clip.name, curve.path);
            } else if (curve.property == AnimatedProperty::Color || curve.property == AnimatedProperty::Alpha) {
                for (const auto& component : target->components()) {
                    if (auto* color = dynamic_cast<IColorTarget*>(component.get())) {
                        binding.color = color;
                        // The raw pointer does not keep the component alive; its life state lets
                        // ApplyCurve see that it was destroyed.
                        binding.colorLife = component->lifeState();
                        break;
                    }
                }
                if (!binding.color) {
                    Log::Warning("Animator on \"{}\": \"{}\" has no colour for clip \"{}\"", gameObject().name,
                                 target->name, clip.name);
                }
            }
            binding.object = target;
            // Pushed even when the target or its colour was not found, since a skipped entry would
            // shift later curves onto the wrong bindings.
            bindings_.push_back(std::move(binding));
        }
    }
    const int count = static_cast<int>(controller->states.size());
    Enter(controller->defaultState >= 0 && controller->defaultState < count ? controller->defaultState : 0, 0);
}

void Animator::SetTrigger(std::string_view name) {
    if (!EnsureBound()) return;
    const int index = controller->FindTrigger(name);
    if (index < 0) {
        Log::Warning("Animator on \"{}\" has no trigger \"{}\"", gameObject().name, name);
        return;
    }
    // A flag, not a count: setting it twice before a transition takes it still gives one
    // transition.
    triggers_[static_cast<std::size_t>(index)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    if (!EnsureBound()) return;
    const int index = controller->FindTrigger(name);
    if (index >= 0) triggers_[static_cast<std::size_t>(index)] = 0;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    // Being const it cannot rebind, so after a controller swap it answers false until a non-const
    // call binds the new one.
    if (!controller || bound_ != controller.get()) return false;
    const int index = controller->FindTrigger(name);
    return index >= 0 && triggers_[static_cast<std::size_t>(index)] != 0;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    if (!EnsureBound()) return;
    const int index = controller->FindState(state);
    if (index < 0) {
        Log::Warning("Animator on \"{}\" has no state \"{}\"", gameObject().name, state);
        return;
    }
    const AnimationClip* clip = controller->ClipOf(index);
    Enter(index, clip ? static_cast<double>(normalizedTime) * clip->length : 0.0);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer != 0 || !controller || bound_ != controller.get() || state_ < 0) return info;
    info.name = controller->states[static_cast<std::size_t>(state_)].name;
    info.normalizedTime = NormalizedTime();
    if (const AnimationClip* clip = controller->ClipOf(state_)) {
        info.length = clip->length;
        info.loop = clip->loop;
    }
    return info;
}

float Animator::NormalizedTime() const {
    const AnimationClip* clip = controller->ClipOf(state_);
    if (!clip || clip->length <= 0) return 1;  // nothing to play: at its end at once
    // Not clamped: 1.8 seconds into a 1.2 second clip gives 1.5, so an exit time above 1 can wait
    // for later passes of a loop.
    return static_cast<float>(stateTime_ / clip->length);
}

void Animator::Advance(double dt) {
    if (!EnsureBound() || state_ < 0) return;
    stateTime_ += dt * speed * controller->states[static_cast<std::size_t>(state_)].speed;
    TakeTransition();
    Apply();
}

bool Animator::TakeTransition() {
    const float normalized = NormalizedTime();
    for (const AnimatorTransition& t : controller->transitions) {
        if (t.from != AnimatorTransition::kAnyState && t.from != state_) continue;
        // Tested before the trigger is cleared: with an exit time of 1, a trigger set at 0.4 is
        // left set here until the clip ends.
        if (t.hasExitTime && normalized < t.exitTime) continue;
        if (t.trigger >= 0 && !triggers_[static_cast<std::size_t>(t.trigger)]) continue;
        if (t.trigger >= 0) triggers_[static_cast<std::size_t>(t.trigger)] = 0;
        // Time past the exit point is not carried over, and the first match ends the search, so
        // one step makes at most one transition.
        Enter(t.to, 0);
        return true;
    }
    return false;
}

void Animator::Enter(int state, double time) {
    state_ = state;
    stateTime_ = time;
    Apply();
}

void Animator::Apply() {
    const AnimationClip* clip = controller->ClipOf(state_);
    // A state without a clip writes nothing, so the objects keep the pose they had.
    if (!clip) return;
    const auto clipIndex = static_cast<std::size_t>(controller->states[static_cast<std::size_t>(state_)].clip);
    const float time = clip->LocalTime(stateTime_);
    const std::size_t first = clipBindings_[clipIndex];
    for (std::size_t i = 0; i < clip->curves.size(); ++i) ApplyCurve(clip->curves[i], bindings_[first + i], time);
}

void Animator::ApplyCurve(const AnimationCurve& curve, const Binding& binding, float time) {
    Object* target = binding.object.get();
    if (!target) return;
    const glm::vec4 v = curve.Sample(time);
    Transform& transform = target->transform();
    switch (curve.property) {
        case AnimatedProperty::LocalPosition: transform.SetLocalPosition(glm::vec3(v)); break;
        case AnimatedProperty::LocalScale: transform.SetLocalScale(glm::vec3(v)); break;
        case AnimatedProperty::LocalEulerAngles: transform.SetLocalEulerAngles(glm::vec3(v)); break;
        case AnimatedProperty::AnchoredPosition:
            if (RectTransform* rect = target->rectTransform()) rect->SetAnchoredPosition(glm::vec2(v));
            break;
        case AnimatedProperty::Color:
        case AnimatedProperty::Alpha: {
            if (!binding.color || !binding.colorLife || binding.colorLife->destroyed) break;
            glm::vec4 color = binding.color->GetColor();
            if (curve.property == AnimatedProperty::Color) {
                color = v;
            } else {
                // Single-number keys sit in x; the other three channels keep their current values.
                color.a = v.x;
            }
            binding.color->SetColor(color);
            break;
        }
        case AnimatedProperty::Active: {
            const bool active = v.x >= 0.5f;
            if (target->activeSelf() != active) target->SetActive(active);
            break;
        }
    }
}

}  // namespace engine
