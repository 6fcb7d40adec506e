#include "game/WatchOnly.hpp"

#include "board/MoveGuide.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "game/YutThrowController.hpp"

namespace yut {

void MakeWatchOnly(engine::Scene& scene) {
    for (auto* object : scene.objects()) {
        if (auto* thrower = object->GetComponent<YutThrowController>()) thrower->watchOnly = true;
        if (auto* guide = object->GetComponent<MoveGuide>()) {
            // The guide still shows its notices of what happened; only its call to move goes.
            if (guide->hint) guide->hint->SetActive(false);
            guide->hint = nullptr;
        }
    }
}

}  // namespace yut
