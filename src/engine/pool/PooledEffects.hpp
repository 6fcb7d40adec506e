#pragma once
// The effects a scene offers through the effect pool, as a scene file lists them: a name, the
// template (an asset the scene loader resolves into `effect`), how long a spawned instance stays
// out, and how many to make ahead. Registered when the component wakes, removed when it goes.
//
//   {"component": "PooledEffects", "effects": [
//       {"name": "YutDust", "template": "templates/yut_dust.json", "lifetime": 1.5, "preload": 4}]}
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Template.hpp"

namespace engine {

class PooledEffects : public Component {
public:
    struct Effect {
        std::string name;
        Template effect;
        std::string templatePath;  // where `effect` comes from, for messages and the loader
        double lifetime = 1;
        int preload = 0;
    };

    // Editor fields
    std::vector<Effect> effects;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine
