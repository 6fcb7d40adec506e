/*
 * Passes enabling and routine calls on to the runtime of the owning object. That object is reached
 * through object_, null until attachment, so a constructor must not use these calls.
 */
#include "engine/core/Component.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }

Runtime& Component::runtime() const { return object_->runtime(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroying_ && object_->activeInHierarchy() && !object_->isBeingDestroyed();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before the runtime is called, so isActiveAndEnabled already gives the new answer inside
    // it.
    enabled_ = enabled;
    if (enabled) {
        runtime().ActivateComponent(*this);
    } else {
        runtime().DeactivateComponent(*this);
    }
}

void Component::StartCoroutine(Routine routine) {
    if (destroying_) return;
    runtime().routines().Start(*this, std::move(routine));
}

RoutineHandle Component::StartOwnedCoroutine(Routine routine) {
    if (destroying_) return {};
    const RoutineId id = runtime().routines().Start(*this, std::move(routine));
    // Id 0 means no routine is left to stop, so the handle owns nothing.
    if (id == 0) return {};
    // Holds a Ref, not this, because the handle may outlive the component.
    return RoutineHandle([owner = Ref<Component>(this), id] {
        if (Component* c = owner.get()) c->runtime().routines().Stop(*c, id);
    });
}

void Component::StopAllCoroutines() { runtime().routines().StopAll(*this); }

void Component::AddDisposer(std::function<void()> dispose) {
    if (!dispose) return;
    // A disposer added too late runs at once.
    if (IsDestroyed()) {
        dispose();
        return;
    }
    disposers_.push_back(std::move(dispose));
}

}  // namespace engine
