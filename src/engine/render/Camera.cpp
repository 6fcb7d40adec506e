#include "engine/render/Camera.hpp"

#include <algorithm>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/RenderSystem.hpp"

namespace engine {

Camera* Camera::main() {
    for (Camera* camera : FindObjectsOfType<Camera>()) {
        if (camera->enabled() && camera->gameObject().CompareTag("MainCamera")) return camera;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras;
    for (Camera* camera : FindObjectsOfType<Camera>()) {
        if (camera->enabled()) cameras.push_back(camera);
    }
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

Rect Camera::pixelRect() const {
    const RenderSystem& system = runtime().services().Get<RenderSystem>();
    return pixelRect(system.screenWidth(), system.screenHeight());
}

Rect Camera::pixelRect(int screenWidth, int screenHeight) const {
    const auto w = static_cast<float>(screenWidth);
    const auto h = static_cast<float>(screenHeight);
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f) * w;
    const float y0 = std::clamp(rect.y, 0.0f, 1.0f) * h;
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f) * w;
    const float y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f) * h;
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Lens Camera::lens() const { return {orthographic, fieldOfView, orthographicSize, nearClipPlane, farClipPlane}; }

glm::mat4 Camera::worldToCameraMatrix() const { return ViewMatrix(transform().position(), transform().rotation()); }

glm::mat4 Camera::projectionMatrix() const { return ProjectionMatrix(lens(), aspect()); }

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::mat4 view = worldToCameraMatrix();
    return WorldToScreen(projectionMatrix() * view, view, pixelRect(), world);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const glm::mat4 view = worldToCameraMatrix();
    return ScreenToWorld(glm::inverse(projectionMatrix() * view), view, pixelRect(), screen);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    return engine::ScreenPointToRay(glm::inverse(projectionMatrix() * worldToCameraMatrix()), pixelRect(), screen);
}

}  // namespace engine
