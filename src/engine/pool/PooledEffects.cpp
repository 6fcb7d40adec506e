/*
 * Registers the listed effects with the pool on Awake and withdraws them on OnDestroy, passing
 * itself as owner both times so that a name since taken over by another owner stays registered.
 */
#include "engine/pool/PooledEffects.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "engine/pool/EffectPool.hpp"

namespace engine {

void PooledEffects::Awake() {
    EffectPool& pool = EffectPool::Current();
    for (const Effect& e : effects) {
        if (!e.effect) {
            Log::Error("Pooled effect \"{}\" on \"{}\" has no template{}", e.name, gameObject().name,
                       e.templatePath.empty() ? std::string() : " (\"" + e.templatePath + "\" was not loaded)");
            continue;
        }
        pool.Register(e.name, e.effect, e.lifetime, this);
        if (e.preload > 0) pool.Preload(e.name, e.preload);
    }
}

void PooledEffects::OnDestroy() {
    // With no pool to be found there is nothing left to withdraw.
    auto* pool = FindService<EffectPool>();
    if (!pool) return;
    for (const Effect& e : effects) pool->Unregister(e.name, this);
}

}  // namespace engine
