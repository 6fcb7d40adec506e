/*
 * Keeps named effects, each with a template and a list of instances that are either out or idle.
 * Spawn shows the first idle instance and falls through to Make when there is none. Despawn and an
 * expired lifetime in Advance both end in Return, which hides the instance and marks it idle.
 * Instances are held through Ref and can be destroyed elsewhere, so Spawn and Advance prune an
 * effect's list before they dereference its objects.
 */
#include "engine/pool/EffectPool.hpp"

#include <algorithm>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "engine/tween/TweenAnimation.hpp"

namespace engine {

EffectPool::EffectPool(Runtime* runtime) : runtime_(runtime) {
    // Without a runtime there is no frame hook, so lifetimes count only when Advance is called
    // directly.
    if (!runtime_) return;
    driver_ = runtime_->AddHook(
        FramePhase::Frame, [this] { Advance(runtime_->deltaTime()); }, HookPriority::Timers);
}

// The hook's callback captures `this`, so it must not outlive the pool.
EffectPool::~EffectPool() { driver_.Reset(); }

EffectPool& EffectPool::Current() { return Service<EffectPool>(); }

// Each Effect sits behind its own unique_ptr, so the returned pointer survives growth of
// `effects_`, but not an Unregister of that name.
EffectPool::Effect* EffectPool::Find(std::string_view name) {
    for (auto& effect : effects_) {
        if (effect->name == name) return effect.get();
    }
    return nullptr;
}

const EffectPool::Effect* EffectPool::Find(std::string_view name) const {
    for (const auto& effect : effects_) {
        if (effect->name == name) return effect.get();
    }
    return nullptr;
}

void EffectPool::Register(std::string name, Template effect, double lifetime, const void* owner) {
    if (!effect) {
        Log::Error("Effect \"{}\" was registered without a template", name);
        return;
    }
    Effect* entry = Find(name);
    if (!entry) {
        effects_.push_back(std::make_unique<Effect>());
        entry = effects_.back().get();
        entry->name = std::move(name);
    } else if (entry->owner != owner) {
        // A new template: the old instances are no longer this effect's.
        entry->instances.clear();
    }
    entry->build = std::move(effect);
    // An instance already out keeps the `remaining` it was spawned with; a new positive lifetime
    // reaches it at its next spawn.
    entry->lifetime = lifetime;
    entry->owner = owner;
}

void EffectPool::Unregister(std::string_view name, const void* owner) {
    std::erase_if(effects_, [&](const auto& e) { return e->name == name && (!owner || e->owner == owner); });
}

bool EffectPool::IsRegistered(std::string_view name) const { return Find(name) != nullptr; }

void EffectPool::Preload(std::string_view name, int count) {
    Effect* effect = Find(name);
    if (!effect) {
        Log::Error("Effect pool has no effect named \"{}\" to preload", name);
        return;
    }
    // `count` is a total of idle instances, not a number to add: with 1 idle and a count of 4,
    // three are made; with 4 idle, none.
    for (int i = CountIdle(name); i < count; ++i) {
        Object* made = Make(*effect, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), nullptr);
        if (!made) return;
        Return(effect->instances.back());
    }
}

Object* EffectPool::Spawn(std::string_view name, glm::vec3 position, glm::quat rotation, Object* parent) {
    Effect* effect = Find(name);
    if (!effect) {
        Log::Error("Effect pool has no effect named \"{}\"", name);
        return nullptr;
    }
    Prune(*effect);
    for (Instance& instance : effect->instances) {
        if (instance.out) continue;
        Object& object = *instance.object;
        object.SetParent(parent, false);
        object.transform().SetPosition(position);
        object.transform().SetRotation(rotation);
        // Marked out before SetActive, so that a spawn made while the object is being shown cannot
        // pick this same instance.
        instance.out = true;
        instance.fresh = true;
        instance.remaining = effect->lifetime;
        object.SetActive(true);
        // A reused instance plays its authored tweens again from their start, as a new one would,
        // and its moves start where it is placed now, not where it first played.
        for (TweenAnimation* tweens : object.GetComponentsInChildren<TweenAnimation>()) tweens->RestartFromHere();
        return &object;
    }
    return Make(*effect, position, rotation, parent);
}

Object* EffectPool::Make(Effect& effect, glm::vec3 position, glm::quat rotation, Object* parent) {
    Runtime* runtime = runtime_ ? runtime_ : Runtime::Current();
    if (!runtime) {
        Log::Error("Effect \"{}\" cannot be made outside a running runtime", effect.name);
        return nullptr;
    }
    // Copied: the template may register effects, which can move this entry's storage.
    const Template build = effect.build;
    const std::string name = effect.name;
    Object& made = runtime->Instantiate(build, position, rotation, parent);
    if (made.name == "New Object") made.name = name;
    // Looked up again by name because the template may have unregistered the effect; the object is
    // then returned but not tracked by the pool.
    Effect* entry = Find(name);
    if (!entry) return &made;
    entry->instances.push_back(Instance{Ref<Object>(&made), entry->lifetime, true, true});
    return &made;
}

void EffectPool::Despawn(Object& instance) {
    for (auto& effect : effects_) {
        for (Instance& i : effect->instances) {
            // An object that is already idle, or that the pool never made, matches nothing and is
            // left alone.
            if (i.out && i.object.get() == &instance) {
                Return(i);
                return;
            }
        }
    }
}

void EffectPool::Return(Instance& instance) {
    instance.out = false;
    // The pointer is taken before SetActive, since an OnDisable that spawns can grow the vector
    // `instance` lives in; `instance` is not touched after that.
    Object* object = instance.object.get();
    if (!object) return;
    object->SetActive(false);
    // Back at the root, so an idle instance does not die with what it was spawned under.
    object->SetParent(nullptr, true);
}

void EffectPool::Prune(Effect& effect) {
    std::erase_if(effect.instances, [](const Instance& i) { return !i.object || i.object->isBeingDestroyed(); });
}

int EffectPool::CountIdle(std::string_view name) const {
    const Effect* effect = Find(name);
    if (!effect) return 0;
    // Counts without pruning, so the Ref check leaves out instances whose object is gone.
    return static_cast<int>(std::count_if(effect->instances.begin(), effect->instances.end(),
                                          [](const Instance& i) { return i.object && !i.out; }));
}

int EffectPool::CountActive(std::string_view name) const {
    const Effect* effect = Find(name);
    if (!effect) return 0;
    return static_cast<int>(std::count_if(effect->instances.begin(), effect->instances.end(),
                                          [](const Instance& i) { return i.object && i.out; }));
}

void EffectPool::Advance(double dt) {
    // By index: hiding an effect runs its OnDisable, which may spawn or register effects.
    for (std::size_t e = 0; e < effects_.size(); ++e) {
        Prune(*effects_[e]);
        for (std::size_t i = 0; i < effects_[e]->instances.size(); ++i) {
            Instance& instance = effects_[e]->instances[i];
            if (!instance.out) continue;
            // Only the flag changes here: unlike after Return, the object keeps its current parent
            // until it is spawned again.
            if (!instance.object->activeSelf()) {
                instance.out = false;  // the effect hid itself
                continue;
            }
            // The spawn frame costs no lifetime: with a lifetime of 1.5 and steps of 0.5, the
            // first Advance only clears the flag, the next two leave 1.0 and 0.5, and the fourth
            // returns the instance.
            if (instance.fresh) {
                instance.fresh = false;
                continue;
            }
            if (effects_[e]->lifetime <= 0) continue;
            instance.remaining -= dt;
            // The small tolerance absorbs rounding from repeated subtraction, which could
            // otherwise keep the instance out one frame longer.
            if (instance.remaining <= 1e-9) Return(instance);
        }
    }
}

}  // namespace engine
