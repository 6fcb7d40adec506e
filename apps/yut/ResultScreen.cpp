/*
 * Looks through a scene's objects for one that carries a ResultUI component and stops at the first
 * it finds.
 */
#include "ResultScreen.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "screens/ResultUI.hpp"

namespace yut::app {

bool HasResultScreen(const engine::Scene& scene) {
    for (auto* object : scene.objects()) {
        if (object->GetComponent<ResultUI>() != nullptr) return true;
    }
    return false;
}

}  // namespace yut::app
