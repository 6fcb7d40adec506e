#pragma once
// The projection of a camera as plain functions of its world matrix, its projection settings and
// the screen size, so that picking works headless and the renderer's camera is a thin component
// over them:
//
//   engine::CameraProjection lens;                          // perspective, 60° vertical
//   const glm::mat4& eye = camera.transform().localToWorldMatrix();
//   engine::Ray ray = engine::ScreenPointToRay(eye, lens, {1280, 720}, touch.position);
//   glm::vec3 s = engine::WorldToScreenPoint(eye, lens, {1280, 720}, piece.position());
//
// Conventions: the camera looks along its own +z axis with +y up and +x right (a transform's
// forward, up and right); its scale is ignored. Screen points are in pixels from the bottom-left
// corner of the screen, as touches are; the z of a screen point is the distance in front of the
// camera along its forward axis (negative behind it). The viewport rectangle is in screen
// fractions (0..1), so a camera drawing the left half of the screen has rect {0, 0, 0.5, 1}.
#include <glm/glm.hpp>

#include "engine/core/Ray.hpp"
#include "engine/core/RectTransform.hpp"

namespace engine {

struct CameraProjection {
    bool orthographic = false;
    float fieldOfView = 60.0f;      // perspective: the vertical field of view, degrees
    float orthographicSize = 5.0f;  // orthographic: half the viewport's height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    float aspect = 0.0f;  // width / height; 0 takes it from the viewport's size in pixels
};

// The viewport in screen pixels.
Rect ViewportPixels(const CameraProjection& projection, glm::vec2 screenSize);
// The aspect ratio in use: the set one, else the viewport's (1 for an empty viewport).
float Aspect(const CameraProjection& projection, glm::vec2 screenSize);

// World space to camera space (+z forward); the camera's scale is dropped.
glm::mat4 WorldToCameraMatrix(const glm::mat4& cameraToWorld);
// Camera space to clip space: x and y in -1..1 across the viewport after the divide by w, z from
// -1 at the near plane to 1 at the far plane; w is the depth for a perspective camera, 1 otherwise.
glm::mat4 ProjectionMatrix(const CameraProjection& projection, float aspect);

glm::vec3 WorldToScreenPoint(const glm::mat4& cameraToWorld, const CameraProjection& projection, glm::vec2 screenSize,
                             const glm::vec3& world);
// The world point at screen position (x, y) and distance z in front of the camera.
glm::vec3 ScreenToWorldPoint(const glm::mat4& cameraToWorld, const CameraProjection& projection, glm::vec2 screenSize,
                             const glm::vec3& screen);
// The ray from the near plane through a screen point: away from the eye for a perspective camera,
// along the forward axis for an orthographic one.
Ray ScreenPointToRay(const glm::mat4& cameraToWorld, const CameraProjection& projection, glm::vec2 screenSize,
                     glm::vec2 screen);

}  // namespace engine
