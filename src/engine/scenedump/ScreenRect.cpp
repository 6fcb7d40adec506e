/*
 * Finds an object's rectangle on screen, first from the UI system, else by collecting the world
 * corners of its enabled components, projecting them through one camera and taking their bounding
 * box.
 */
#include "engine/scenedump/ScreenRect.hpp"

#include <cmath>

#include "engine/core/Object.hpp"
#include "engine/core/WorldBounds.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

namespace {

// Searches from the back of the list, so the last camera that draws the layer wins.
const Camera* CameraDrawing(int layer) {
    const std::vector<Camera*> cameras = Camera::allCameras();
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
        if ((*it)->DrawsLayer(layer)) return *it;
    }
    return nullptr;
}

}  // namespace

std::optional<Rect> ScreenRectOf(const Object& object, std::vector<glm::vec3>& scratch) {
    if (const RectTransform* rect = object.rectTransform()) {
        if (auto onScreen = UiSystem::ScreenRectOf(*rect)) return onScreen;
    }
    scratch.clear();
    for (const auto& component : object.components()) {
        if (component->IsDestroyed() || !component->enabled()) continue;
        if (auto* bounds = dynamic_cast<IWorldBounds*>(component.get())) bounds->AppendWorldCorners(scratch);
    }
    if (scratch.empty()) return std::nullopt;
    const Camera* camera = CameraDrawing(object.layer);
    if (camera == nullptr) return std::nullopt;
    const float height = static_cast<float>(Screen::height());
    glm::vec2 low{INFINITY}, high{-INFINITY};
    bool inFront = false;
    for (const glm::vec3& point : scratch) {
        const glm::vec3 screen = camera->WorldToScreenPoint(point);
        // The negated test drops a NaN depth as well. One usable point is enough; the box then
        // covers only the points in front.
        if (!(screen.z > 0) || !std::isfinite(screen.x) || !std::isfinite(screen.y)) continue;
        inFront = true;
        // Camera points count y from the bottom: at height 720, y 700 becomes 20.
        low = glm::min(low, glm::vec2(screen.x, height - screen.y));
        high = glm::max(high, glm::vec2(screen.x, height - screen.y));
    }
    if (!inFront) return std::nullopt;
    return Rect{low.x, low.y, high.x - low.x, high.y - low.y};
}

}  // namespace engine
