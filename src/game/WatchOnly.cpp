#include "game/WatchOnly.hpp"

#include "board/MoveGuide.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "game/YutThrowController.hpp"
#include "match/MatchState.hpp"

namespace yut {

void MakeWatchOnly(engine::Scene& scene) {
    // The user's turn never comes: no unit entry glows or takes a tap, no piece is offered, no
    // place lights, and so no move is ever sent.
    scene.runtime().services().Get<MatchState>().watchOnly = true;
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
