#pragma once
// The runtime's pool of named effects (dust, sparkles, smoke): Spawn takes an idle instance of the
// effect's template, or makes one, places it and shows it; after the effect's lifetime it is
// hidden and waits for the next Spawn. Instances live in the scene they were made in and go with
// it; the pool forgets instances that were destroyed.
//
//   pool.Register("YutDust", dustTemplate, 1.5);                  // usually by PooledEffects
//   EffectPool::Current().Spawn("YutDust", stick.transform().position());
//
// Lifetimes count on the frame clock from the frame after the spawn. An effect that hides its
// own object is back in the pool at once.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/HookHandle.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Template.hpp"

namespace engine {

class Object;
class Runtime;

class EffectPool {
public:
    explicit EffectPool(Runtime* runtime);
    ~EffectPool();
    EffectPool(const EffectPool&) = delete;
    EffectPool& operator=(const EffectPool&) = delete;

    static EffectPool& Current();

    // Adds or replaces a named effect. `lifetime` in seconds; 0 or less keeps an instance out
    // until Despawn. `owner` lets the registrant remove only what it registered.
    void Register(std::string name, Template effect, double lifetime, const void* owner = nullptr);
    // Forgets the effect (its instances stay where they are); with an owner, only if it is that owner's.
    void Unregister(std::string_view name, const void* owner = nullptr);
    bool IsRegistered(std::string_view name) const;
    // Makes idle instances ahead of the first spawns.
    void Preload(std::string_view name, int count);

    // The instance shown at `position` with `rotation` (world), under `parent`, or nullptr with an
    // error naming the effect when there is no such effect.
    Object* Spawn(std::string_view name, glm::vec3 position, glm::quat rotation = glm::quat(1, 0, 0, 0),
                  Object* parent = nullptr);
    // Hides an instance and returns it to the pool before its lifetime is over.
    void Despawn(Object& instance);

    int CountIdle(std::string_view name) const;
    int CountActive(std::string_view name) const;

    // One frame of the lifetimes; the frame hook calls it.
    void Advance(double dt);

private:
    struct Instance {
        Ref<Object> object;
        double remaining = 0;
        bool out = false;
        bool fresh = false;  // spawned this frame: its lifetime counts from the next
    };
    struct Effect {
        std::string name;
        Template build;
        double lifetime = 0;
        const void* owner = nullptr;
        std::vector<Instance> instances;
    };

    Effect* Find(std::string_view name);
    const Effect* Find(std::string_view name) const;
    Object* Make(Effect& effect, glm::vec3 position, glm::quat rotation, Object* parent);
    static void Return(Instance& instance);
    static void Prune(Effect& effect);

    Runtime* runtime_;
    std::vector<std::unique_ptr<Effect>> effects_;
    HookHandle driver_;
};

}  // namespace engine
