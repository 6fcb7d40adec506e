/*
 * Forwards each call on a handle to the pooled record it names, looking the record up afresh every
 * time. The handle stores only a weak pool reference, a slot and a generation. When the lookup
 * fails, because the pool is gone or the record was killed or reused, setters do nothing and
 * queries return false or zero. Setters return the handle either way, so a chain carries on after
 * the tween has died.
 */
#include "engine/tween/TweenHandle.hpp"

#include "engine/tween/TweenPool.hpp"

namespace engine {

TweenHandle::TweenHandle(std::weak_ptr<TweenPool> pool, Tween& tween)
    : pool_(std::move(pool)), index_(tween.index), generation_(tween.generation) {}

// The pool is held only during the lookup, so the pointer is for immediate use: kept for later, it
// could name a different tween in the same slot.
Tween* TweenHandle::Get() const {
    auto pool = pool_.lock();
    return pool ? pool->Find(index_, generation_) : nullptr;
}

bool TweenHandle::IsPlaying() const {
    Tween* t = Get();
    return t && t->playing && !t->complete;
}

// A stale handle gives false too, so once a finished tween has been auto-killed this no longer
// reports it as complete; IsActive tells that it is gone.
bool TweenHandle::IsComplete() const {
    Tween* t = Get();
    return t && t->complete;
}

double TweenHandle::Elapsed() const {
    Tween* t = Get();
    return t ? t->elapsed : 0;
}

double TweenHandle::Duration() const {
    Tween* t = Get();
    return t ? t->duration : 0;
}

std::int64_t TweenHandle::CompletedLoops() const {
    Tween* t = Get();
    return t ? t->completedLoops : 0;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (Tween* t = Get()) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (Tween* t = Get()) {
        // Negative counts mean endless and zero is raised to one: -5 becomes -1, 0 becomes 1, 3
        // stays 3.
        t->loops = loops < 0 ? -1 : std::max(loops, 1);
        t->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetDelay(double seconds) {
    // A negative delay or a NaN fails this test and becomes 0.
    if (Tween* t = Get()) t->delay = seconds > 0 ? seconds : 0;
    return *this;
}

TweenHandle& TweenHandle::SetAutoKill(bool autoKill) {
    if (Tween* t = Get()) t->autoKill = autoKill;
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    if (Tween* t = Get()) t->relative = relative;
    return *this;
}

TweenHandle& TweenHandle::From(float value) {
    // A number for a scale means the same on every axis.
    const Tween* t = Get();
    if (t && t->property == TweenProperty::Scale) return From(glm::vec4(value, value, value, 0));
    return From(glm::vec4(value, 0, 0, 0));
}
TweenHandle& TweenHandle::From(glm::vec2 value) { return From(glm::vec4(value, 0, 0)); }
TweenHandle& TweenHandle::From(glm::vec3 value) { return From(glm::vec4(value, 0)); }
TweenHandle& TweenHandle::From(glm::vec4 value) {
    if (Tween* t = Get()) {
        t->from = value;
        t->hasFrom = true;
    }
    return *this;
}

TweenHandle& TweenHandle::SetOrientToPath(bool orient) {
    if (Tween* t = Get()) t->orientToPath = orient;
    return *this;
}

TweenHandle& TweenHandle::SetLinkLife(std::shared_ptr<const LifeState> life) {
    if (Tween* t = Get()) t->linkLife = std::move(life);
    return *this;
}

TweenHandle& TweenHandle::SetTargetIdentity(const void* key, std::shared_ptr<const LifeState> life) {
    if (Tween* t = Get()) {
        // Key and life are replaced together, so naming an untracked target also drops the life of
        // the earlier one.
        t->targetKey = key;
        t->targetLife = std::move(life);
    }
    return *this;
}

TweenHandle& TweenHandle::OnStart(std::function<void()> callback) {
    if (Tween* t = Get()) t->onStart = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    if (Tween* t = Get()) t->onUpdate = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnStepComplete(std::function<void()> callback) {
    if (Tween* t = Get()) t->onStepComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (Tween* t = Get()) t->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnKill(std::function<void()> callback) {
    if (Tween* t = Get()) t->onKill = std::move(callback);
    return *this;
}

void TweenHandle::Play() {
    if (Tween* t = Get()) t->Play();
}

void TweenHandle::Pause() {
    if (Tween* t = Get()) t->Pause();
}

void TweenHandle::Rewind() {
    if (Tween* t = Get()) t->Rewind();
}

void TweenHandle::Restart() {
    if (Tween* t = Get()) t->Restart();
}

void TweenHandle::Complete() {
    if (Tween* t = Get()) t->Complete();
}

void TweenHandle::Kill(bool complete) {
    if (Tween* t = Get()) t->Kill(complete);
}

OwnedHandle TweenHandle::Owned() const {
    if (!IsActive()) return {};
    // The lambda holds a copy of the weak handle, so disposing it after the tween has died does
    // nothing, even if the slot now serves another tween.
    return OwnedHandle([tween = *this]() mutable { tween.Kill(); });
}

}  // namespace engine
