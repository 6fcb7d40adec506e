/*
 * Copies the chosen camera's world rotation to the object in LateUpdate, skipping the write when
 * they already match.
 */
#include "engine/render/Billboard.hpp"

#include "engine/core/Object.hpp"
#include "engine/render/Camera.hpp"

namespace engine {

void Billboard::LateUpdate() {
    const Camera* facing = camera ? camera.get() : Camera::main();
    if (!facing) return;
    const glm::quat view = facing->transform().rotation();
    if (transform().rotation() != view) transform().SetRotation(view);
}

}  // namespace engine
