/*
 * Builds camera matrices and maps points between world and screen. Going back from the screen, a
 * pixel is unprojected at the near and far planes to make a ray, and ScreenToWorld walks along
 * that ray to the wanted depth. The matrices passed together must come from the same camera.
 */
#include "engine/render/Projection.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

glm::vec2 ScreenToNdc(const Rect& viewport, const glm::vec2& screen) {
    // An empty viewport counts as one pixel, which avoids dividing by zero.
    const float w = viewport.width > 0 ? viewport.width : 1;
    const float h = viewport.height > 0 ? viewport.height : 1;
    return {(screen.x - viewport.x) / w * 2 - 1, (screen.y - viewport.y) / h * 2 - 1};
}

glm::vec3 Unproject(const glm::mat4& inverseViewProjection, const glm::vec3& ndc) {
    const glm::vec4 p = inverseViewProjection * glm::vec4(ndc, 1.0f);
    // Dividing by w undoes the perspective.
    return glm::vec3(p) / p.w;
}

}  // namespace

glm::mat4 ViewMatrix(const glm::vec3& position, const glm::quat& rotation) {
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    return glm::inverse(cameraToWorld);
}

glm::mat4 ProjectionMatrix(const Lens& lens, float aspect) {
    if (!(aspect > 0)) aspect = 1;
    if (lens.orthographic) {
        const float h = lens.orthographicSize;
        // Depth runs from -1 at the near plane to 1 at the far plane, the values ScreenPointToRay
        // unprojects. Size 5 at aspect 2 spans -10 to 10 across.
        return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, lens.nearPlane, lens.farPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(lens.fieldOfView), aspect, lens.nearPlane, lens.farPlane);
}

glm::vec3 WorldToScreen(const glm::mat4& viewProjection, const glm::mat4& view, const Rect& viewport, const glm::vec3& world) {
    const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
    // Taken from the view matrix because clip depth is not a distance under perspective.
    const float depth = (view * glm::vec4(world, 1.0f)).z;
    // A point level with the camera has w = 0 in perspective; the tiny value avoids dividing by
    // zero.
    const float w = clip.w != 0 ? clip.w : 1e-6f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    return {viewport.x + (ndc.x + 1) * 0.5f * viewport.width, viewport.y + (ndc.y + 1) * 0.5f * viewport.height, depth};
}

glm::vec3 ScreenToWorld(const glm::mat4& inverseViewProjection, const glm::mat4& view, const Rect& viewport, const glm::vec3& screen) {
    const Ray ray = ScreenPointToRay(inverseViewProjection, viewport, glm::vec2(screen));
    // Along the ray until the camera-space depth is z.
    const float originDepth = (view * glm::vec4(ray.origin, 1.0f)).z;
    // Depth gained per unit along the ray, less than 1 for slanted rays. From depth 0.3 to 4.3 at
    // 0.8 per unit, t is 5.
    const float depthPerUnit = (glm::mat3(view) * ray.direction).z;
    const float t = depthPerUnit != 0 ? (screen.z - originDepth) / depthPerUnit : 0;
    return ray.GetPoint(t);
}

Ray ScreenPointToRay(const glm::mat4& inverseViewProjection, const Rect& viewport, const glm::vec2& screen) {
    const glm::vec2 ndc = ScreenToNdc(viewport, screen);
    const glm::vec3 nearPoint = Unproject(inverseViewProjection, {ndc, -1});
    const glm::vec3 farPoint = Unproject(inverseViewProjection, {ndc, 1});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

}  // namespace engine
