/*
 * Turns a list of authored tracks into live tweens and drives them as a group. The control methods
 * first make sure the tweens exist, then pass the call on to the stored handles; the two queries
 * only read what is there. A track whose object or needed component is missing is logged and left
 * out, so handles and tracks must not be matched by index. The handles are weak, so emptying the
 * list stops nothing: the tweens have to be killed first.
 */
#include "engine/tween/TweenAnimation.hpp"

#include <array>
#include <utility>

#include "engine/core/ColorTarget.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/RectTransform.hpp"
#include "engine/log/Log.hpp"
#include "engine/tween/Tweens.hpp"

namespace engine {

namespace {

constexpr std::array<std::pair<TweenAnimation::TweenType, const char*>, 6> kTypes{{
    {TweenAnimation::TweenType::Move, "Move"},
    {TweenAnimation::TweenType::LocalMove, "LocalMove"},
    {TweenAnimation::TweenType::Scale, "Scale"},
    {TweenAnimation::TweenType::Color, "Color"},
    {TweenAnimation::TweenType::Fade, "Fade"},
    {TweenAnimation::TweenType::AnchorPosition, "AnchorPosition"},
}};

// Gives the first live component, in component order, that also implements the colour interface,
// or null when there is none.
IColorTarget* FindColorTarget(const Object& object) {
    for (const auto& component : object.components()) {
        if (component->IsDestroyed()) continue;
        if (auto* target = dynamic_cast<IColorTarget*>(component.get())) return target;
    }
    return nullptr;
}

}  // namespace

const char* TweenAnimation::TypeName(TweenType type) {
    for (const auto& [t, name] : kTypes) {
        if (t == type) return name;
    }
    return "?";
}

void TweenAnimation::OnEnable() { EnsureCreated(); }

void TweenAnimation::OnDestroy() {
    for (TweenHandle& handle : handles_) handle.Kill();
    handles_.clear();
}

void TweenAnimation::EnsureCreated() {
    if (created_ || IsDestroyed()) return;
    // Set before the loop, so a track that fails is reported once and not again on each later
    // call.
    created_ = true;
    for (const Track& track : tweens) {
        Object* on = TargetOf(track);
        if (!on) {
            Log::Error("Tween animation on \"{}\": its {} tween names no object (\"{}\")", gameObject().name,
                       TypeName(track.type), track.targetPath);
            continue;
        }
        TweenHandle handle = Create(track, *on);
        if (!handle) continue;
        // Auto-kill is off because a finished tween would otherwise be freed, and a later Play or
        // Rewind would reach a stale handle.
        handle.SetEase(track.ease)
            .SetDelay(track.delay)
            .SetLoops(track.loops, track.loopType)
            .SetRelative(track.relative)
            .SetAutoKill(false)
            .SetLink(*this);
        // The four-component overload stores the start as written: for a scale, an x of 0.5 does
        // not spread to y and z.
        if (track.hasFrom) handle.From(track.from);
        if (!autoPlay) handle.Pause();
        handles_.push_back(std::move(handle));
    }
}

Object* TweenAnimation::TargetOf(const Track& track) {
    if (Object* on = track.target.get()) return on;
    return track.targetPath.empty() ? &gameObject() : gameObject().FindChild(track.targetPath);
}

TweenHandle TweenAnimation::Create(const Track& track, Object& on) const {
    switch (track.type) {
        case TweenType::Move: return Tweens::Move(on.transform(), glm::vec3(track.to), track.duration);
        case TweenType::LocalMove: return Tweens::MoveLocal(on.transform(), glm::vec3(track.to), track.duration);
        case TweenType::Scale: return Tweens::Scale(on.transform(), glm::vec3(track.to), track.duration);
        case TweenType::AnchorPosition:
            if (RectTransform* rect = on.rectTransform()) {
                return Tweens::AnchorPosition(*rect, glm::vec2(track.to), track.duration);
            }
            Log::Error("Tween animation on \"{}\": \"{}\" has no rectangle to move", gameObject().name, on.name);
            return {};
        case TweenType::Color:
        case TweenType::Fade:
            if (IColorTarget* target = FindColorTarget(on)) {
                return track.type == TweenType::Color ? Tweens::Color(*target, track.to, track.duration)
                                                      : Tweens::Fade(*target, track.to.x, track.duration);
            }
            Log::Error("Tween animation on \"{}\": \"{}\" has no colour to tween", gameObject().name, on.name);
            return {};
    }
    return {};
}

void TweenAnimation::Play() {
    EnsureCreated();
    for (TweenHandle& handle : handles_) handle.Play();
}

void TweenAnimation::Pause() {
    EnsureCreated();
    for (TweenHandle& handle : handles_) handle.Pause();
}

void TweenAnimation::Rewind() {
    EnsureCreated();
    // Last first, so the earliest tween of a shared target restores its value last.
    for (auto it = handles_.rbegin(); it != handles_.rend(); ++it) it->Rewind();
}

void TweenAnimation::Restart() {
    // The whole list is rewound before the first tween plays; restarting them one by one would
    // lose the last-first order that shared targets need.
    Rewind();
    for (TweenHandle& handle : handles_) handle.Play();
}

// Saves where the moved objects stand, rewinds everything, puts those places back, then kills and
// remakes the tweens. The write-back has to follow the rewind, which would otherwise overwrite it.
// For example, an object first played from x 0 and now at x 5 goes to 0 in the rewind and back to
// 5, and a new move without an authored start begins at 5.
void TweenAnimation::RestartFromHere() {
    EnsureCreated();
    struct Place {
        Ref<Object> object;
        // Kept local even for world moves, so the write-back does not depend on whether a parent
        // was restored first.
        glm::vec3 local;
        glm::vec2 anchored;
    };
    std::vector<Place> places;
    for (const Track& track : tweens) {
        if (track.type != TweenType::Move && track.type != TweenType::LocalMove &&
            track.type != TweenType::AnchorPosition)
            continue;
        Object* on = TargetOf(track);
        if (!on) continue;
        const RectTransform* rect = on->rectTransform();
        places.push_back(
            {Ref<Object>(on), on->transform().localPosition(), rect ? rect->anchoredPosition() : glm::vec2(0.0f)});
    }
    Rewind();
    for (const Place& place : places) {
        if (!place.object) continue;
        place.object->transform().SetLocalPosition(place.local);
        if (RectTransform* rect = place.object->rectTransform()) rect->SetAnchoredPosition(place.anchored);
    }
    // Made again, the tweens take their start values (where not authored) from now.
    for (TweenHandle& handle : handles_) handle.Kill();
    handles_.clear();
    created_ = false;
    EnsureCreated();
    for (TweenHandle& handle : handles_) handle.Play();
}

void TweenAnimation::Complete() {
    EnsureCreated();
    for (TweenHandle& handle : handles_) handle.Complete();
}

bool TweenAnimation::IsPlaying() const {
    for (const TweenHandle& handle : handles_) {
        if (handle.IsPlaying()) return true;
    }
    return false;
}

// Stale handles are skipped, so the answer is also true when no tweens were made or all have died.
bool TweenAnimation::IsComplete() const {
    for (const TweenHandle& handle : handles_) {
        if (handle.IsActive() && !handle.IsComplete()) return false;
    }
    return true;
}

}  // namespace engine
