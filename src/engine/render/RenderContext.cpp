/*
 * Projects world-space triangles through one camera into frame pixels and submits them for
 * shading. The constructor captures the camera's matrices, position and viewport once, so moving
 * the camera later does not alter an existing context's projection. DrawWorldQuad feeds DrawWorld,
 * which projects each vertex with ToFrame, filters the triangles and passes on scratch vectors
 * that its next call overwrites.
 */
#include "engine/render/RenderContext.hpp"

#include <cmath>

#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Shading.hpp"

namespace engine {

RenderContext::RenderContext(RenderFrame& frame, const Camera& camera, const SceneLight& light)
    : frame_(&frame), camera_(&camera), light_(light) {
    const Rect pixels = camera.pixelRect(frame.width(), frame.height());
    // A viewport without height would divide by zero here, so it gets a square aspect instead.
    const float aspect = pixels.height > 0 ? pixels.width / pixels.height : 1.0f;
    view_ = camera.worldToCameraMatrix();
    viewProjection_ = ProjectionMatrix(camera.projection(), aspect) * view_;
    cameraPosition_ = camera.transform().position();
    cameraForward_ = camera.transform().forward();
    orthographic_ = camera.orthographic;
    nearPlane_ = camera.nearClipPlane;
    frameHeight_ = static_cast<float>(frame.height());
    // Camera rectangles are measured from the bottom and the frame from the top, so y flips. Edges
    // are rounded rather than sizes, which leaves no gap between neighbours: in a frame 101 high,
    // two halves of 50.5 become rows 0 to 51 and 51 to 101.
    const int x0 = static_cast<int>(std::lround(pixels.x));
    const int x1 = static_cast<int>(std::lround(pixels.x + pixels.width));
    const int top = static_cast<int>(std::lround(frameHeight_ - (pixels.y + pixels.height)));
    const int bottom = static_cast<int>(std::lround(frameHeight_ - pixels.y));
    viewport_ = {x0, top, x1 - x0, bottom - top};
}

bool RenderContext::ToFrame(const glm::vec3& world, glm::vec2& framePoint, float& depth) const {
    const glm::vec4 clip = viewProjection_ * glm::vec4(world, 1.0f);
    depth = (view_ * glm::vec4(world, 1.0f)).z;
    // Refused before the perspective divide, which would mirror points behind the eye or divide by
    // zero. On false, depth is set but framePoint is left untouched.
    if (depth < nearPlane_ || clip.w == 0) return false;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    framePoint.x = static_cast<float>(viewport_.x) + (ndc.x + 1) * 0.5f * static_cast<float>(viewport_.width);
    // Normalised y points up while frame y points down, hence 1 - y: 1 lands on the viewport's top
    // edge and -1 on its bottom edge.
    framePoint.y = static_cast<float>(viewport_.y) + (1 - ndc.y) * 0.5f * static_cast<float>(viewport_.height);
    return true;
}

float RenderContext::DepthOf(const glm::vec3& world) const { return (view_ * glm::vec4(world, 1.0f)).z; }

bool RenderContext::FacesCamera(const glm::vec3& point, const glm::vec3& normal) const {
    // Orthographic view rays are parallel, so the point's position does not matter there. A face
    // seen exactly edge-on gives 0 and does not count as facing.
    const glm::vec3 towardsEye = orthographic_ ? -cameraForward_ : cameraPosition_ - point;
    return glm::dot(normal, towardsEye) > 0;
}

void RenderContext::DrawWorld(std::span<const WorldVertex> vertices, std::span<const int> indices,
                              const TexturePtr& texture, const Material* material, std::string_view source,
                              std::string_view picture) {
    vertices_.clear();
    kept_.clear();
    bool allVisible = true;
    visible_.assign(vertices.size(), 0);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const WorldVertex& w = vertices[i];
        DrawVertex v{{}, Color32::From(w.color), w.uv};
        float depth = 0;
        visible_[i] = ToFrame(w.position, v.position, depth) ? 1 : 0;
        allVisible = allVisible && visible_[i] != 0;
        // A refused vertex is stored too, because the indices refer to positions in the caller's
        // list.
        vertices_.push_back(v);
    }
    // Without indices, leftover vertices are dropped: 7 vertices give a count of 6, so two
    // triangles.
    const std::size_t count = indices.empty() ? vertices.size() / 3 * 3 : indices.size();
    for (std::size_t i = 0; i + 2 < count; i += 3) {
        const int a = indices.empty() ? static_cast<int>(i) : indices[i];
        const int b = indices.empty() ? static_cast<int>(i + 1) : indices[i + 1];
        const int c = indices.empty() ? static_cast<int>(i + 2) : indices[i + 2];
        if (!allVisible && !(Visible(a) && Visible(b) && Visible(c))) continue;
        kept_.insert(kept_.end(), {a, b, c});
    }
    // When no triangle survives, nothing is submitted and the frame gets no empty command.
    if (kept_.empty()) return;
    SubmitShaded(*frame_, material, texture, vertices_, kept_, viewport_, source, picture);
}

void RenderContext::DrawWorldQuad(const std::array<glm::vec3, 4>& corners, const std::array<glm::vec2, 4>& uv,
                                  const glm::vec4& color, const TexturePtr& texture, const Material* material,
                                  std::string_view source, std::string_view picture) {
    const std::array<WorldVertex, 4> quad{WorldVertex{corners[0], color, uv[0]}, WorldVertex{corners[1], color, uv[1]},
                                          WorldVertex{corners[2], color, uv[2]}, WorldVertex{corners[3], color, uv[3]}};
    static constexpr std::array<int, 6> kTwoTriangles{0, 1, 2, 0, 2, 3};
    DrawWorld(quad, kTwoTriangles, texture, material, source, picture);
}

}  // namespace engine
