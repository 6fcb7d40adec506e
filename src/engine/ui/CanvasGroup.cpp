/*
 * Folds group settings along the parent chain, passing each object's result to its child. EffectOn
 * collects the chain from the object upward and applies it in reverse, because a group that
 * ignores its parents must come after them to discard their effect.
 */
#include "engine/ui/CanvasGroup.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/Object.hpp"

namespace engine {

CanvasGroup::Effect CanvasGroup::Apply(const Object& object, Effect inherited) {
    for (const auto& component : object.components()) {
        const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
        if (!group || group->IsDestroyed() || !group->enabled()) continue;
        // The reset precedes the group's own values, so those still count: inherited alpha 0.5
        // with own alpha 0.8 gives 0.8 here, not 0.4.
        if (group->ignoreParentGroups) inherited = Effect{};
        inherited.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        inherited.interactable = inherited.interactable && group->interactable;
        inherited.blocksRaycasts = inherited.blocksRaycasts && group->blocksRaycasts;
    }
    return inherited;
}

CanvasGroup::Effect CanvasGroup::EffectOn(const Object& object) {
    std::vector<const Object*> chain;
    for (const Object* o = &object; o; o = o->parent()) chain.push_back(o);
    Effect effect;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) effect = Apply(**it, effect);
    return effect;
}

}  // namespace engine
