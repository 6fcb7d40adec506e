/*
 * Finds cameras by searching the live objects and turns the public fields into the
 * CameraProjection that the free camera functions take. The viewport in pixels gives the aspect,
 * which in turn feeds the projection matrix. Nothing is cached here: fields, transform and screen
 * size are read on each call, so a change shows in the next result.
 */
#include "engine/render/Camera.hpp"

#include <algorithm>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/RenderSystem.hpp"

namespace engine {

// Searches on each call, so a caller that needs the camera repeatedly should keep the result for
// the frame. Disabled cameras are passed over even if tagged.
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
    // Stable, so cameras of equal depth stay in the order the search returned them.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

Rect Camera::pixelRect() const {
    const RenderSystem& system = runtime().services().Get<RenderSystem>();
    return pixelRect(system.screenWidth(), system.screenHeight());
}

Rect Camera::pixelRect(int screenWidth, int screenHeight) const {
    return engine::ViewportPixels(projection(), {static_cast<float>(screenWidth), static_cast<float>(screenHeight)});
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    // A viewport without height gets aspect 1 instead of a division by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

CameraProjection Camera::projection() const {
    // A viewport reaching past the screen is cut to it.
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f);
    const float y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f);
    const float y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    // Both edges are clamped before the size is taken: x 0.75 with width 0.5 would end at 1.25, is
    // cut to 1, and leaves width 0.25. A negative width or height becomes 0.
    return {orthographic,  fieldOfView,  orthographicSize,
            nearClipPlane, farClipPlane, Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)},
            0.0f};
}

glm::mat4 Camera::worldToCameraMatrix() const { return WorldToCameraMatrix(transform().localToWorldMatrix()); }

glm::mat4 Camera::projectionMatrix() const { return ProjectionMatrix(projection(), aspect()); }

namespace {
// The whole screen's size, not the viewport's; the viewport travels as fractions inside
// projection().
glm::vec2 ScreenOf(const Component& component) {
    const RenderSystem& system = component.runtime().services().Get<RenderSystem>();
    return {static_cast<float>(system.screenWidth()), static_cast<float>(system.screenHeight())};
}
}  // namespace

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    // The engine:: prefix is needed here and in the two methods below: the member of the same name
    // would hide the free function.
    return engine::WorldToScreenPoint(transform().localToWorldMatrix(), projection(), ScreenOf(*this), world);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return engine::ScreenToWorldPoint(transform().localToWorldMatrix(), projection(), ScreenOf(*this), screen);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    return engine::ScreenPointToRay(transform().localToWorldMatrix(), projection(), ScreenOf(*this), screen);
}

}  // namespace engine
