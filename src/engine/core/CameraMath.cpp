/*
 * Converts between world space and screen pixels for a camera given by its world matrix and lens
 * settings. WorldToScreenPoint multiplies by the view and projection matrices and then maps to the
 * viewport; ScreenToWorldPoint undoes those steps with direct arithmetic, and ScreenPointToRay
 * builds on it. Both directions share Rigid, Aspect and ViewportPixels, and must keep doing so to
 * stay inverse to each other.
 */
#include "engine/core/CameraMath.hpp"

#include <cmath>

namespace engine {

namespace {

// The camera's pose without its scale.
glm::mat4 Rigid(const glm::mat4& m) {
    glm::mat4 rigid(1.0f);
    for (int axis = 0; axis < 3; ++axis) {
        const glm::vec3 column(m[axis]);
        const float length = glm::length(column);
        glm::vec3 unit(0.0f);
        unit[axis] = 1.0f;
        rigid[axis] = glm::vec4(length > 0.0f ? column / length : unit, 0.0f);
    }
    rigid[3] = m[3];
    return rigid;
}

// At 60° this is tan(30°), about 0.577; multiplying by a depth gives the half height there.
float HalfHeightAtUnitDepth(const CameraProjection& projection) {
    return std::tan(glm::radians(projection.fieldOfView) * 0.5f);
}

}  // namespace

Rect ViewportPixels(const CameraProjection& projection, glm::vec2 screenSize) {
    const Rect& r = projection.rect;
    return {r.x * screenSize.x, r.y * screenSize.y, r.width * screenSize.x, r.height * screenSize.y};
}

float Aspect(const CameraProjection& projection, glm::vec2 screenSize) {
    if (projection.aspect > 0.0f) return projection.aspect;
    const Rect pixels = ViewportPixels(projection, screenSize);
    return pixels.width > 0.0f && pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

glm::mat4 WorldToCameraMatrix(const glm::mat4& cameraToWorld) {
    const glm::mat4 rigid = Rigid(cameraToWorld);
    const glm::mat3 rotation(rigid);
    // For a rotation the transpose equals the inverse, which holds only because Rigid has removed
    // the scale.
    const glm::mat3 inverseRotation = glm::transpose(rotation);
    glm::mat4 view(inverseRotation);
    // Chosen so that the camera's own position maps to the origin: an unrotated camera at z = -10
    // sees the world origin at z = 10.
    view[3] = glm::vec4(-(inverseRotation * glm::vec3(rigid[3])), 1.0f);
    return view;
}

glm::mat4 ProjectionMatrix(const CameraProjection& projection, float aspect) {
    const float n = projection.nearClipPlane;
    const float f = projection.farClipPlane;
    // Coinciding planes would divide by zero below.
    const float depth = f - n != 0.0f ? f - n : 1.0f;
    glm::mat4 m(0.0f);  // m[column][row]
    if (projection.orthographic) {
        const float halfHeight = projection.orthographicSize;
        m[0][0] = 1.0f / (halfHeight * aspect);
        m[1][1] = 1.0f / halfHeight;
        m[2][2] = 2.0f / depth;
        m[3][2] = -(f + n) / depth;
        m[3][3] = 1.0f;
    } else {
        const float scale = 1.0f / HalfHeightAtUnitDepth(projection);
        m[0][0] = scale / aspect;
        m[1][1] = scale;
        // With the next line this gives -n at z = n and f at z = f, which the divide by w = z
        // turns into -1 and 1.
        m[2][2] = (f + n) / depth;
        m[3][2] = -2.0f * f * n / depth;
        // Copies the camera-space z into w; it is positive because the camera looks along +z.
        m[2][3] = 1.0f;
    }
    return m;
}

glm::vec3 WorldToScreenPoint(const glm::mat4& cameraToWorld, const CameraProjection& projection, glm::vec2 screenSize,
                             const glm::vec3& world) {
    const glm::vec4 eye = WorldToCameraMatrix(cameraToWorld) * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix(projection, Aspect(projection, screenSize)) * eye;
    const float w = clip.w != 0.0f ? clip.w : 1e-20f;  // a point in the eye's plane lands far out
    const glm::vec2 ndc(clip.x / w, clip.y / w);
    const Rect pixels = ViewportPixels(projection, screenSize);
    // In a full 1280-pixel-wide viewport, ndc.x = 0 gives 640. The z returned is the camera-space
    // depth, not the clip depth, so the result can be passed back to ScreenToWorldPoint.
    return {pixels.x + (ndc.x + 1.0f) * 0.5f * pixels.width, pixels.y + (ndc.y + 1.0f) * 0.5f * pixels.height, eye.z};
}

glm::vec3 ScreenToWorldPoint(const glm::mat4& cameraToWorld, const CameraProjection& projection, glm::vec2 screenSize,
                             const glm::vec3& screen) {
    const Rect pixels = ViewportPixels(projection, screenSize);
    const float aspect = Aspect(projection, screenSize);
    // An empty viewport has no positions to tell apart, so its centre is used.
    const glm::vec2 ndc(pixels.width > 0.0f ? (screen.x - pixels.x) / pixels.width * 2.0f - 1.0f : 0.0f,
                        pixels.height > 0.0f ? (screen.y - pixels.y) / pixels.height * 2.0f - 1.0f : 0.0f);
    // A perspective view widens with depth, about 5.77 at 60° and depth 10; an orthographic one
    // has the same half height at every depth.
    const float halfHeight =
        projection.orthographic ? projection.orthographicSize : HalfHeightAtUnitDepth(projection) * screen.z;
    const glm::vec3 eye(ndc.x * halfHeight * aspect, ndc.y * halfHeight, screen.z);
    return glm::vec3(Rigid(cameraToWorld) * glm::vec4(eye, 1.0f));
}

Ray ScreenPointToRay(const glm::mat4& cameraToWorld, const CameraProjection& projection, glm::vec2 screenSize,
                     glm::vec2 screen) {
    const glm::vec3 onNear =
        ScreenToWorldPoint(cameraToWorld, projection, screenSize, {screen.x, screen.y, projection.nearClipPlane});
    if (projection.orthographic) return Ray(onNear, glm::vec3(Rigid(cameraToWorld)[2]));
    // Only the position column is read here, so the camera's scale needs no removal.
    return Ray(onNear, onNear - glm::vec3(cameraToWorld[3]));
}

}  // namespace engine
