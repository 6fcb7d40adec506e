#pragma once
// A camera component over the camera maths of CameraMath.hpp: looks along its object's forward axis and draws the
// renderers of the layers in its culling mask into its viewport, after clearing it. Cameras draw in order of `depth`
// (lower first, so a higher one draws over it), then in creation order.
//
//   auto* camera = object.AddComponent<engine::Camera>();
//   camera->fieldOfView = 48;
//   camera->backgroundColor = {0.55f, 0.12f, 0.10f, 1};
//   engine::Ray ray = camera->ScreenPointToRay(touch.position);   // what physics picks with
//
// Screen points are pixels with the origin at the bottom-left corner of the screen (as touches
// are); their z is the distance in front of the camera.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/CameraMath.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ray.hpp"
#include "engine/core/RectTransform.hpp"

namespace engine {

enum class CameraClearFlags { SolidColor, Nothing };

class Camera : public Component {
public:
    bool orthographic = false;
    float fieldOfView = 60;      // vertical, degrees
    float orthographicSize = 5;  // half the view's height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Rect rect{0, 0, 1, 1};  // viewport as fractions of the screen, bottom-left origin
    float depth = 0;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    unsigned cullingMask = ~0u;  // bit n: draws objects of layer n

    // The first active camera tagged "MainCamera", or nullptr.
    static Camera* main();
    // Active cameras in drawing order.
    static std::vector<Camera*> allCameras();

    // The viewport in screen pixels, for the running screen size or the one given.
    Rect pixelRect() const;
    Rect pixelRect(int screenWidth, int screenHeight) const;
    float aspect() const;

    // The projection settings as the camera maths take them (the viewport from `rect`).
    CameraProjection projection() const;
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ScreenPointToRay(const glm::vec3& screen) const { return ScreenPointToRay(glm::vec2(screen)); }

    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer & 1u) != 0; }
};

}  // namespace engine
