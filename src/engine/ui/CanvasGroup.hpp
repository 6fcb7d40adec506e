#pragma once
// Settings shared by everything under one object: `alpha` multiplies the alpha of every graphic
// on the object and below it (nested groups multiply), `interactable` false makes the buttons and
// input fields there unusable, `blocksRaycasts` false lets the pointer pass through their
// graphics to whatever lies beneath. A group with `ignoreParentGroups` starts afresh.
//
//   auto* group = panel.AddComponent<engine::CanvasGroup>();
//   group->alpha = 0;              // hidden, still taking the pointer
//   group->blocksRaycasts = false; // and now letting it through
#include "engine/core/Component.hpp"

namespace engine {

class Object;

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the enabled groups on `object` and its ancestors allow there.
    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectOn(const Object& object);
    // Applies the groups on one object to what its parent passed down.
    static Effect Apply(const Object& object, Effect inherited);
};

}  // namespace engine
