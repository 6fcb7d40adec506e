/*
 * Drives the engine's frame and the life of its scenes, objects and components. Step makes the
 * runtime current on its thread, completes a requested scene load, runs the fixed steps, then
 * takes hooks, components and routines in a set order and carries out queued destruction last.
 * Loads and destroys are only recorded when asked for. Walks go over snapshots, so callbacks may
 * add or remove things, and what is destroyed is marked first and freed later. While a builder
 * runs, waking new components is put off until the outermost builder returns.
 */
#include "engine/core/Runtime.hpp"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/log/Log.hpp"

namespace engine {

namespace {

thread_local Runtime* current = nullptr;

// Every live runtime with the thread that made it: when the current one goes, the newest other
// runtime of that thread becomes current again (a test's runtime after a nested one).
struct MadeOn {
    Runtime* runtime;
    std::thread::id thread;
};
std::mutex madeMutex;
std::vector<MadeOn> made;

constexpr double kTimeSlack = 1e-9;
// OnDestroy handlers may destroy more; a handler that keeps doing so waits for the next frame.
constexpr int kMaxDestroyRounds = 64;
// A scene load announces sceneUnloaded only for an old index of 0 or more, so replacing the
// initial scene goes unannounced.
constexpr int kSurvivorsIndex = -2;
constexpr int kInitialIndex = -1;

// Counts nested builds; the destructor lowers the count even when a builder throws.
struct BuildScope {
    explicit BuildScope(int& depth) : depth(depth) { ++depth; }
    ~BuildScope() { --depth; }
    int& depth;
};

}  // namespace

Runtime::Runtime()
    : activeScene_(std::make_unique<Scene>(*this, kInitialIndex)),
      survivors_(std::make_unique<Scene>(*this, kSurvivorsIndex)),
      input_(std::make_unique<InputSystem>()),
      services_(this) {
    current = this;
    std::lock_guard lock(madeMutex);
    made.push_back({this, std::this_thread::get_id()});
}

Runtime::~Runtime() {
    {
        // Components and services reach their own module while they go.
        const Scope scope(this);
        pendingLoad_.reset();
        // Objects go before hooks and services, so that OnDestroy handlers can still use a
        // service.
        DestroyAll();
        routines_.Clear();
        hooks_.clear();
        services_.Clear();
    }
    std::lock_guard lock(madeMutex);
    std::erase_if(made, [this](const MadeOn& m) { return m.runtime == this; });
    if (current != this) return;
    current = nullptr;
    // Searched from the back: with A, B and C made on this thread in that order, losing C makes B
    // current.
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        if (it->thread == std::this_thread::get_id()) {
            current = it->runtime;
            break;
        }
    }
}

Runtime* Runtime::Current() { return current; }

// Scopes nest: each one puts back what was current when it began, null included.
Runtime::Scope::Scope(Runtime* runtime) : previous_(current) { current = runtime; }
Runtime::Scope::~Scope() { current = previous_; }

void ThrowOutsideRuntime(const std::string& what) {
    throw std::logic_error(what + " was asked for outside a runtime: no runtime is current on this thread");
}

Services* CurrentServicesOrNull() { return current ? &current->services() : nullptr; }

Services& CurrentServices() {
    Services* services = CurrentServicesOrNull();
    if (!services) ThrowOutsideRuntime("A service");
    return *services;
}

// ---- frame --------------------------------------------------------------------------------------

void Runtime::Step(double dt) {
    const Scope scope(this);
    // Written as a negation so that NaN, like a negative time, becomes 0.
    if (!(dt >= 0)) dt = 0;
    ++frameCount_;
    deltaTime_ = dt;
    time_ += dt;

    if (pendingLoad_) CompleteSceneLoad();
    RunFixedSteps(dt);
    input_->Update();
    RunHooks(FramePhase::Input);
    RunHooks(FramePhase::Network);
    // Start precedes a component's first Update; components registered during this walk or later
    // wait for the next frame.
    StartNewComponents();
    ForEachStarted([](Component& c) { c.Update(); });
    routines_.RunFrame();
    RunHooks(FramePhase::Frame);
    ForEachStarted([](Component& c) { c.LateUpdate(); });
    RunHooks(FramePhase::Layout);
    RunHooks(FramePhase::Render);
    routines_.RunEndOfFrame();
    RunDestroys();
}

void Runtime::RunFixedSteps(double dt) {
    accumulator_ += dt;
    // Whatever the cap leaves over is dropped now, so a huge frame time never loops at all.
    constexpr double kMostPerFrame = kMaxFixedStepsPerFrame * kFixedDeltaTime;
    if (accumulator_ > kMostPerFrame) {
        droppedFixedTime_ += accumulator_ - kMostPerFrame;
        accumulator_ = kMostPerFrame;
    }
    // The remainder carries over: if 2.5 steps' worth of time is left after the cap, two steps run
    // and half a step stays for the next frame.
    while (accumulator_ + kTimeSlack >= kFixedDeltaTime) {
        // The slack can admit a step that is short by, say, 1e-10; without the clamp that would
        // leave a negative remainder.
        accumulator_ = std::max(0.0, accumulator_ - kFixedDeltaTime);
        fixedTime_ += kFixedDeltaTime;
        inFixedStep_ = true;
        ForEachStarted([](Component& c) { c.FixedUpdate(); });
        RunHooks(FramePhase::FixedStep);
        RunHooks(FramePhase::Physics);
        RunHooks(FramePhase::Contacts);
        inFixedStep_ = false;
    }
}

// Walks reuse one snapshot buffer so a steady frame allocates nothing; a walk started from inside
// another (a component stepping a nested runtime loop) takes a buffer of its own.
template <class F>
void Runtime::ForEachComponent(F&& call) {
    std::vector<Component*> own;
    std::vector<Component*>& snapshot = walkDepth_ == 0 ? componentScratch_ : own;
    ++walkDepth_;
    // Components registered during the walk are not visited by it; destroyed ones stay in memory
    // until FreeDestroyed.
    snapshot.assign(components_.begin(), components_.end());
    for (Component* c : snapshot) call(*c);
    snapshot.clear();
    --walkDepth_;
}

template <class F>
void Runtime::ForEachStarted(F&& call) {
    ForEachComponent([&](Component& c) {
        // Tested at each call, not when the snapshot is taken, so a component disabled earlier in
        // the same pass is skipped.
        if (c.started_ && c.live_ && !c.destroying_) call(c);
    });
}

void Runtime::StartNewComponents() {
    ForEachComponent([](Component& c) {
        if (!c.started_ && c.live_ && !c.destroying_) {
            // Set first, so a nested walk begun inside Start doesn't start it again.
            c.started_ = true;
            c.Start();
        }
    });
}

void Runtime::RunHooks(FramePhase phase) {
    std::erase_if(hooks_, [](const auto& h) { return h->state->removed; });
    // AddHook keeps the list sorted by phase, so the hooks of one phase form a single unbroken
    // run.
    const auto first = std::find_if(hooks_.begin(), hooks_.end(), [&](const auto& h) { return h->phase == phase; });
    if (first == hooks_.end()) return;
    const auto last = std::find_if(first, hooks_.end(), [&](const auto& h) { return h->phase != phase; });
    std::vector<std::shared_ptr<Hook>> own;
    std::vector<std::shared_ptr<Hook>>& snapshot = walkDepth_ == 0 ? hookScratch_ : own;
    ++walkDepth_;
    snapshot.assign(first, last);
    for (const auto& h : snapshot) {
        // An earlier hook of this phase may have removed this one; the snapshot's shared pointer
        // keeps it alive regardless.
        if (!h->state->removed) h->fn();
    }
    snapshot.clear();
    --walkDepth_;
}

HookHandle Runtime::AddHook(FramePhase phase, std::function<void()> hook, int priority) {
    auto added = std::make_shared<Hook>(Hook{phase, priority, std::move(hook), std::make_shared<HookState>()});
    // A new hook goes behind those of equal priority: with 0, 5, 5 and 9 in a phase, another 5
    // lands just before the 9, so equal hooks run in the order they were added.
    const auto at = std::upper_bound(hooks_.begin(), hooks_.end(), added, [](const auto& a, const auto& b) {
        return a->phase != b->phase ? a->phase < b->phase : a->priority < b->priority;
    });
    HookHandle handle = HookHandleOf(added->state);
    hooks_.insert(at, std::move(added));
    return handle;
}

// ---- scenes -------------------------------------------------------------------------------------

void Runtime::RegisterScene(int buildIndex, std::function<void(Scene&)> builder) {
    builders_[buildIndex] = std::move(builder);
}

bool Runtime::IsSceneRegistered(int buildIndex) const { return builders_.count(buildIndex) > 0; }

void Runtime::LoadScene(int buildIndex) {
    if (!IsSceneRegistered(buildIndex)) {
        Log::Error("Scene with build index {} is not registered", buildIndex);
        return;
    }
    // Takes effect at the start of the next Step; another call before then replaces the request.
    pendingLoad_ = buildIndex;
}

void Runtime::CompleteSceneLoad() {
    const int index = *pendingLoad_;
    // Cleared first, so a LoadScene call from a handler or the builder is kept for the next Step.
    pendingLoad_.reset();
    const int oldIndex = activeScene_->buildIndex();

    // Objects created by OnDestroy handlers into the old scene go with it.
    for (int round = 0; round < kMaxDestroyRounds; ++round) {
        auto roots = activeScene_->rootObjects();
        if (roots.empty()) break;
        for (Object* root : roots) DestroyNow(*root);
        FreeDestroyed();
    }
    activeScene_ = std::make_unique<Scene>(*this, index);
    if (oldIndex >= 0) sceneUnloaded.Invoke(oldIndex);

    // A copy, so the running builder survives if it registers its own index again.
    const auto builder = builders_[index];
    RunBuilder([&] { builder(*activeScene_); });
    // RunBuilder has by now also made the Awake calls it put off, unless an outer build is still
    // open.
    sceneLoaded.Invoke(index);
}

Object& Runtime::CreateObject(std::string name, Object* parent, TransformKind kind) {
    Scene& scene = parent ? parent->scene() : *activeScene_;
    return scene.CreateObject(std::move(name), parent, kind);
}

void Runtime::DontDestroyOnLoad(Object& object) {
    // The whole tree moves, because a scene load destroys from the roots down.
    Object& root = object.root();
    if (&root.scene() == survivors_.get() || root.isBeingDestroyed()) return;
    MoveTree(root, *survivors_);
}

void Runtime::MoveTree(Object& root, Scene& target) {
    // The list is complete before the first object changes scene; reading it by index allows it to
    // grow meanwhile.
    std::vector<Object*> tree{&root};
    for (std::size_t i = 0; i < tree.size(); ++i) {
        for (Object* child : tree[i]->children()) tree.push_back(child);
    }
    for (Object* o : tree) {
        if (&o->scene() == &target) continue;
        if (auto owned = o->scene_->Take(o)) target.Adopt(std::move(owned));
    }
}

// ---- building -----------------------------------------------------------------------------------

void Runtime::RunBuilder(const std::function<void()>& build) {
    {
        BuildScope scope(buildDepth_);
        build();
    }
    // Only the outermost build wakes components, so Awake finds the finished tree.
    if (buildDepth_ > 0) return;
    while (!deferredAwake_.empty()) {
        // Moved out, since an Awake call may build more and empty this queue itself.
        auto pending = std::move(deferredAwake_);
        deferredAwake_.clear();
        for (const auto& ref : pending) {
            if (Component* c = ref.get()) {
                // ActivateComponent returns early while this flag is set, which keeps components
                // later in the batch asleep until their turn.
                c->deferredAwake_ = false;
                ActivateComponent(*c);
            }
        }
    }
}

Object& Runtime::Instantiate(const Template& what, Object* parent) {
    Object* made = nullptr;
    RunBuilder([&] {
        made = &CreateObject("New Object", parent);
        if (what) what(*made);
    });
    return *made;
}

Object& Runtime::Instantiate(const Template& what, glm::vec3 position, glm::quat rotation, Object* parent) {
    Object* made = nullptr;
    RunBuilder([&] {
        made = &CreateObject("New Object", parent);
        // Set before the template runs too, so that it can read the final placement while it
        // builds.
        made->transform().SetPosition(position);
        made->transform().SetRotation(rotation);
        if (what) what(*made);
        // The placement given here wins over whatever the template set on its root.
        made->transform().SetPosition(position);
        made->transform().SetRotation(rotation);
    });
    return *made;
}

// ---- components ---------------------------------------------------------------------------------

void Runtime::RegisterComponent(Component& component) {
    components_.push_back(&component);
    // Stays listed but never wakes; FreeDestroyed finishes it along with its object.
    if (component.object_->isBeingDestroyed()) return;
    if (buildDepth_ > 0) {
        component.deferredAwake_ = true;
        deferredAwake_.emplace_back(&component);
        return;
    }
    ActivateComponent(component);
}

void Runtime::ActivateComponent(Component& c) {
    if (c.destroying_ || c.deferredAwake_ || c.IsDestroyed()) return;
    Object& object = *c.object_;
    if (object.isBeingDestroyed() || !object.activeInHierarchy()) return;
    // Awake runs once in a lifetime and doesn't depend on enabled_: a disabled component gets
    // Awake now and OnEnable only once it is enabled.
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Awake may have disabled it, deactivated its object or destroyed it.
    if (c.enabled_ && !c.live_ && !c.destroying_ && !object.isBeingDestroyed() && object.activeInHierarchy()) {
        c.live_ = true;
        c.OnEnable();
    }
}

void Runtime::DeactivateComponent(Component& c) {
    if (!c.live_) return;
    // Cleared before the callback, so OnDisable runs once for each OnEnable even if the handler
    // leads back here.
    c.live_ = false;
    c.OnDisable();
}

void Runtime::ActivateTree(Object& object) {
    if (object.isBeingDestroyed() || !object.activeInHierarchy()) return;
    std::vector<Component*> components;
    for (const auto& c : object.components_) components.push_back(c.get());
    for (Component* c : components) ActivateComponent(*c);
    const auto children = object.children_;
    for (Object* child : children) {
        // Checked again per child, since a callback may have moved it. A child that is itself
        // switched off keeps its whole subtree inactive.
        if (child->parent_ == &object && child->activeSelf_) ActivateTree(*child);
    }
}

void Runtime::DeactivateTree(Object& object) {
    if (object.activeInHierarchy()) return;
    std::vector<Component*> components;
    for (const auto& c : object.components_) components.push_back(c.get());
    for (Component* c : components) {
        DeactivateComponent(*c);
        // Outside the live_ check, so a disabled component's routines stop as well.
        routines_.StopAll(*c);
    }
    const auto children = object.children_;
    for (Object* child : children) {
        if (child->parent_ == &object && child->activeSelf_) DeactivateTree(*child);
    }
}

bool Runtime::IsFindable(const Component& c, bool includeInactive) const {
    if (c.IsDestroyed() || c.destroying_) return false;
    const Object& object = *c.object_;
    if (object.isBeingDestroyed()) return false;
    return includeInactive || object.activeInHierarchy();
}

// ---- destruction --------------------------------------------------------------------------------

void Runtime::Destroy(Object& object, double delay) {
    if (object.isBeingDestroyed()) return;
    // The weak reference lets the entry outlast its target. At time 3.0 a delay of 0.5 is due at
    // 3.5; a delay of 0 or less is due at the next RunDestroys.
    destroyQueue_.push_back({Ref<Object>(&object), nullptr, time_ + delay, delay <= 0});
}

void Runtime::Destroy(Component& component, double delay) {
    if (component.destroying_) return;
    destroyQueue_.push_back({nullptr, Ref<Component>(&component), time_ + delay, delay <= 0});
}

void Runtime::RunDestroys() {
    for (int round = 0; round < kMaxDestroyRounds && !destroyQueue_.empty(); ++round) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& entry : destroyQueue_) {
            if (!entry.object && !entry.component) continue;  // target already gone
            if (entry.immediate || time_ + kTimeSlack >= entry.dueTime) {
                due.push_back(std::move(entry));
            } else {
                later.push_back(std::move(entry));
            }
        }
        // Put back before any handler runs, so what handlers queue is added to it and looked at in
        // the next round.
        destroyQueue_ = std::move(later);
        if (due.empty()) break;
        for (auto& entry : due) {
            // An earlier entry of this batch may have destroyed this target too, for example
            // through its parent.
            if (Object* o = entry.object.get()) {
                DestroyNow(*o);
            } else if (Component* c = entry.component.get()) {
                DestroyNow(*c);
            }
        }
    }
    FreeDestroyed();
}

void Runtime::DestroyNow(Object& object) {
    if (object.isBeingDestroyed()) return;
    // Parent first, as the hierarchy is walked everywhere else.
    std::vector<Object*> tree{&object};
    for (std::size_t i = 0; i < tree.size(); ++i) {
        for (Object* child : tree[i]->children_) {
            if (!child->destroying_) tree.push_back(child);
        }
    }
    std::vector<Component*> dying;
    for (Object* o : tree) {
        // Marked across the whole tree before any callback, so a handler that destroys part of it
        // again changes nothing.
        o->destroying_ = true;
        for (const auto& c : o->components_) {
            if (!c->destroying_) {
                c->destroying_ = true;
                dying.push_back(c.get());
            }
        }
    }
    // Every OnDisable runs before the first OnDestroy, and none of these components is marked
    // destroyed until all OnDestroy calls are over, so handlers can still reach each other through
    // a Ref.
    for (Component* c : dying) DeactivateComponent(*c);
    for (Component* c : dying) {
        if (c->awoken_) c->OnDestroy();
    }
    for (Component* c : dying) FinishComponent(*c);
    for (Object* o : tree) {
        o->MarkDestroyed();
        objectsToFree_.push_back(o);
    }
    // Comes last, so OnDestroy handlers still see the parent.
    object.DetachFromParent();
}

void Runtime::DestroyNow(Component& c) {
    if (c.destroying_) return;
    c.destroying_ = true;
    DeactivateComponent(c);
    if (c.awoken_) c.OnDestroy();
    FinishComponent(c);
    // The memory stays until FreeDestroyed, because walks may still hold the pointer.
    componentsToFree_.push_back(&c);
}

void Runtime::FinishComponent(Component& c) {
    routines_.StopAll(c);
    auto disposers = std::move(c.disposers_);
    c.disposers_.clear();
    // From here on a Ref to the component reads as null, also inside the disposers.
    c.MarkDestroyed();
    for (auto& dispose : disposers) dispose();
}

void Runtime::FreeDestroyed() {
    if (objectsToFree_.empty() && componentsToFree_.empty()) return;
    // Components added to a dying object during its callbacks were never part of the walk.
    for (Object* o : objectsToFree_) {
        for (const auto& c : o->components_) {
            if (!c->IsDestroyed()) FinishComponent(*c);
        }
    }
    // Purged before the memory goes, because IsDestroyed has to read each component.
    std::erase_if(components_, [](const Component* c) { return c->IsDestroyed(); });
    for (Component* c : componentsToFree_) {
        Object* owner = c->object_;
        if (!owner->IsDestroyed()) std::erase_if(owner->components_, [](const auto& p) { return p->IsDestroyed(); });
    }
    componentsToFree_.clear();
    objectsToFree_.clear();
    activeScene_->FreeDestroyed();
    survivors_->FreeDestroyed();
}

void Runtime::DestroyAll() {
    // Handlers may create objects while the rest goes, so both scenes are emptied in rounds, up to
    // the cap.
    for (int round = 0; round < kMaxDestroyRounds; ++round) {
        std::vector<Object*> roots = activeScene_->rootObjects();
        for (Object* o : survivors_->rootObjects()) roots.push_back(o);
        if (roots.empty()) break;
        for (Object* root : roots) DestroyNow(*root);
        FreeDestroyed();
    }
    destroyQueue_.clear();
    deferredAwake_.clear();
}

// ---- free functions -----------------------------------------------------------------------------

namespace {
Runtime& Running() {
    Runtime* r = Runtime::Current();
    if (!r) {
        Log::Error("No Runtime is running");
        std::abort();
    }
    return *r;
}
}  // namespace

// Goes through the object's own runtime, so it works even while another one is current.
void Destroy(Object& object, double delay) { object.runtime().Destroy(object, delay); }
void Destroy(Component& component, double delay) { component.runtime().Destroy(component, delay); }
Object& Instantiate(const Template& what, glm::vec3 position, glm::quat rotation, Object* parent) {
    // Uses the thread's current runtime, not the parent's, and aborts when there is none.
    return Running().Instantiate(what, position, rotation, parent);
}
Object& Instantiate(const Template& what, Object* parent) { return Running().Instantiate(what, parent); }
void DontDestroyOnLoad(Object& object) { object.runtime().DontDestroyOnLoad(object); }

}  // namespace engine
