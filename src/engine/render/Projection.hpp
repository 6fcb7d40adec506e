#pragma once
// Camera maths as plain functions: the view and projection matrices of a camera, and the mapping
// between world points, screen points and rays. Camera space is x right, y up, z forward (the
// camera's transform forward); screen points are pixels with the origin at the bottom-left corner
// of the screen, and the z of a screen point is its distance in front of the camera along forward.
//
//   engine::Lens lens{.fieldOfView = 60, .nearPlane = 0.3f, .farPlane = 100};
//   glm::mat4 viewProjection = engine::ProjectionMatrix(lens, 16.0f / 9) * engine::ViewMatrix(pos, rot);
//   glm::vec3 p = engine::WorldToScreen(viewProjection, engine::ViewMatrix(pos, rot), viewport, world);
//   engine::Ray ray = engine::ScreenPointToRay(glm::inverse(viewProjection), viewport, {640, 360});
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/RectTransform.hpp"

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Lens {
    bool orthographic = false;
    float fieldOfView = 60;       // vertical, degrees (perspective)
    float orthographicSize = 5;   // half the view's height in world units (orthographic)
    float nearPlane = 0.3f;
    float farPlane = 1000;
};

// World to camera space, from the camera's world position and rotation (scale plays no part).
glm::mat4 ViewMatrix(const glm::vec3& position, const glm::quat& rotation);
// Camera space to clip space; `aspect` is the viewport's width over its height.
glm::mat4 ProjectionMatrix(const Lens& lens, float aspect);

// A world point as a screen point in `viewport` (screen pixels, bottom-left origin). Points behind
// the camera get a negative z.
glm::vec3 WorldToScreen(const glm::mat4& viewProjection, const glm::mat4& view, const Rect& viewport, const glm::vec3& world);
// The world point at screen point (x, y) and distance z in front of the camera.
glm::vec3 ScreenToWorld(const glm::mat4& inverseViewProjection, const glm::mat4& view, const Rect& viewport, const glm::vec3& screen);
// The ray from the near plane through screen point (x, y), away from the camera.
Ray ScreenPointToRay(const glm::mat4& inverseViewProjection, const Rect& viewport, const glm::vec2& screen);

}  // namespace engine
