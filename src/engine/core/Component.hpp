#pragma once
// Behaviour attached to an Object. The runtime calls, in this order:
//
//   Awake        when added to an object that is active in the hierarchy, otherwise when the
//                object first becomes active (while a scene or template is being built: once the
//                builder has finished, so its fields are set by then)
//   OnEnable     each time the component becomes active and enabled
//   Start        once, in the first frame it is active and enabled, before its first Update
//   FixedUpdate  every fixed step (0.02 s) once started
//   Update       every frame once started
//   LateUpdate   every frame once started, after all Updates and the per-frame timers
//   OnDisable    each time it stops being active and enabled (and before OnDestroy)
//   OnDestroy    once, at the deferred destroy, if it was ever awake
//
// Disabling a component stops its callbacks but not its routines; deactivating the object or
// destroying the component stops its routines too.
#include <functional>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace engine {

class Object;
class Transform;
class Runtime;

class Component : public Tracked {
public:
    Component() = default;
    virtual ~Component();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    Object& gameObject() const { return *object_; }
    Transform& transform() const;
    Runtime& runtime() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Runs the routine up to its first suspension; logs an error and drops it when the object is
    // inactive (a routine needs a live owner). The routine runs until it ends, this component is
    // destroyed or deactivated, or StopAllCoroutines.
    void StartCoroutine(Routine routine);
    // The same, and the routine also stops when the returned handle is disposed or dropped.
    [[nodiscard]] RoutineHandle StartOwnedCoroutine(Routine routine);
    void StopAllCoroutines();

    // Runs `dispose` when this component is destroyed (used to tie subscriptions to its life).
    void AddDisposer(std::function<void()> dispose);

private:
    friend class Object;
    friend class Runtime;

    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable called and no OnDisable since
    bool started_ = false;
    bool deferredAwake_ = false;  // added while a builder runs: awoken when it finishes
    bool destroying_ = false;
    std::vector<std::function<void()>> disposers_;
};

}  // namespace engine
