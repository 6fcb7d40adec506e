/*
 * Turns each call into a filled-in record and a handle to it. Make takes the record from the
 * current service's pool, and the helpers for transforms, paths and colours, or Custom, add the
 * target and the end value. End values of every kind travel as a vec4 with zeros in the unused
 * parts, and the property tells how to read them. The record is already in the running list when
 * Acquire returns, so it must be complete before the pool steps again.
 */
#include "engine/tween/Tweens.hpp"

#include "engine/core/ColorTarget.hpp"
#include "engine/core/Object.hpp"
#include "engine/log/Log.hpp"
#include "engine/tween/TweenSystem.hpp"

namespace engine {

namespace {

// The reference is for filling in the record within the same call; only the handle goes out to the
// caller.
struct Made {
    Tween& tween;
    TweenHandle handle;
};

Made Make(TweenProperty property, double duration) {
    TweenSystem& system = TweenSystem::Current();
    Tween& tween = system.pool().Acquire();
    tween.property = property;
    // Negative and NaN durations both become 0, as neither compares greater than 0.
    tween.duration = duration > 0 ? duration : 0;
    return {tween, TweenHandle(system.sharedPool(), tween)};
}

// The key is the transform's, but the life is that of its object. Tweens::Kill on an object
// therefore has to look for the transform's key as well.
TweenHandle OnTransform(TweenProperty property, Transform& transform, glm::vec4 to, double duration) {
    Made made = Make(property, duration);
    Object& object = transform.gameObject();
    made.tween.object = &object;
    made.tween.targetKey = TweenTargetKey(&transform);
    made.tween.targetLife = object.lifeState();
    made.tween.to = to;
    return made.handle;
}

TweenHandle OnPath(TweenProperty property, Transform& transform, std::span<const glm::vec3> waypoints, double duration,
                   PathType type, PathMode mode, int subdivisions) {
    // The zero end value is only filler, as the route is in the waypoints.
    TweenHandle handle = OnTransform(property, transform, glm::vec4(0.0f), duration);
    // The record was acquired just above, so Get can't return null here.
    Tween& tween = *handle.Get();
    // Copied, because the caller's span may end with the call, as it does for an initializer list.
    tween.waypoints.assign(waypoints.begin(), waypoints.end());
    tween.pathType = type;
    tween.pathMode = mode;
    tween.subdivisions = subdivisions > 0 ? subdivisions : 1;
    // Only a warning: the tween is still made, so settings can be chained on the handle as usual.
    if (waypoints.empty())
        Log::Warning("A path tween on \"{}\" has no points; it stays in place", transform.gameObject().name);
    return handle;
}

TweenHandle OnColor(TweenProperty property, IColorTarget& target, glm::vec4 to, double duration) {
    Made made = Make(property, duration);
    made.tween.colorTarget = &target;
    // This is the address of the whole object, so a Kill through the component's own type finds a
    // tween made through the interface.
    made.tween.targetKey = TweenTargetKey(&target);
    // A scene component or object dies visibly; a bare colour target needs SetLink.
    if (const auto* tracked = dynamic_cast<const Tracked*>(&target)) made.tween.targetLife = tracked->lifeState();
    made.tween.to = to;
    return made.handle;
}

}  // namespace

TweenHandle Tweens::Move(Transform& transform, glm::vec3 to, double duration) {
    return OnTransform(TweenProperty::Position, transform, glm::vec4(to, 0), duration);
}

TweenHandle Tweens::MoveLocal(Transform& transform, glm::vec3 to, double duration) {
    return OnTransform(TweenProperty::LocalPosition, transform, glm::vec4(to, 0), duration);
}

TweenHandle Tweens::Path(Transform& transform, std::span<const glm::vec3> waypoints, double duration, PathType type,
                         PathMode mode, int subdivisions) {
    return OnPath(TweenProperty::Path, transform, waypoints, duration, type, mode, subdivisions);
}

TweenHandle Tweens::Path(Transform& transform, std::initializer_list<glm::vec3> waypoints, double duration,
                         PathType type, PathMode mode, int subdivisions) {
    return OnPath(TweenProperty::Path, transform, std::span<const glm::vec3>(waypoints.begin(), waypoints.size()),
                  duration, type, mode, subdivisions);
}

TweenHandle Tweens::PathLocal(Transform& transform, std::span<const glm::vec3> waypoints, double duration,
                              PathType type, PathMode mode, int subdivisions) {
    return OnPath(TweenProperty::LocalPath, transform, waypoints, duration, type, mode, subdivisions);
}

TweenHandle Tweens::Scale(Transform& transform, glm::vec3 to, double duration) {
    return OnTransform(TweenProperty::Scale, transform, glm::vec4(to, 0), duration);
}

TweenHandle Tweens::Scale(Transform& transform, float uniform, double duration) {
    return Scale(transform, glm::vec3(uniform), duration);
}

// Uses the transform path with the rect as its base class, so it is found and dies like a move.
TweenHandle Tweens::AnchorPosition(RectTransform& rect, glm::vec2 to, double duration) {
    return OnTransform(TweenProperty::AnchoredPosition, rect, glm::vec4(to, 0, 0), duration);
}

TweenHandle Tweens::AnchorPositionX(RectTransform& rect, float to, double duration) {
    return OnTransform(TweenProperty::AnchoredPositionX, rect, glm::vec4(to, 0, 0, 0), duration);
}

TweenHandle Tweens::Color(IColorTarget& target, glm::vec4 to, double duration) {
    return OnColor(TweenProperty::Color, target, to, duration);
}

// The alpha goes in x, not w: fading to 0.5 stores (0.5, 0, 0, 0).
TweenHandle Tweens::Fade(IColorTarget& target, float alpha, double duration) {
    return OnColor(TweenProperty::Alpha, target, glm::vec4(alpha, 0, 0, 0), duration);
}

// `dims` is the number of vec4 parts in use, 1 for a float and 3 for a vec3. The getter is stored,
// not called here. No target is set, so Kill by target finds the tween only after SetTarget.
TweenHandle Tweens::Custom(int dims, std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set,
                           glm::vec4 to, double duration) {
    Made made = Make(TweenProperty::Custom, duration);
    made.tween.dims = dims;
    made.tween.get = std::move(get);
    made.tween.set = std::move(set);
    made.tween.to = to;
    return made.handle;
}

// Starts with a duration of 0, as the sequence is still empty.
Sequence Tweens::CreateSequence() {
    Made made = Make(TweenProperty::Sequence, 0);
    return Sequence(TweenSystem::Current().sharedPool(), made.tween);
}

// A record holds a single key, so none is counted twice: two moves on the transform and one tween
// keyed to the object give 3.
int Tweens::Kill(const Object& object, bool complete) {
    return KillKey(TweenTargetKey(&object.transform()), complete) + KillKey(TweenTargetKey(&object), complete);
}

int Tweens::KillAll(bool complete) { return TweenSystem::Current().pool().KillAll(complete); }

// Keeps the service out of the header, where the Kill template needs only this declaration.
int Tweens::KillKey(const void* key, bool complete) {
    return TweenSystem::Current().pool().KillTweensOf(key, complete);
}

}  // namespace engine
