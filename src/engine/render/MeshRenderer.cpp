/*
 * Turns a mesh into lit world-space triangles and reports its corners in world space. Render
 * gathers consecutive visible faces that share a texture into one batch and draws it when the
 * texture changes or the faces run out. The batch vectors are members so their memory is reused
 * between calls.
 */
#include "engine/render/MeshRenderer.hpp"

#include "engine/core/Object.hpp"

namespace engine {

void MeshRenderer::Render(RenderContext& context) {
    if (!mesh) return;
    const glm::mat4& world = transform().localToWorldMatrix();
    // The inverse transpose keeps normals perpendicular to their faces under uneven scale.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
    // A mirroring scale turns the corners' winding over; the normal matrix keeps normals outward.
    const TexturePtr* batchTexture = nullptr;
    const auto flush = [&] {
        if (!batch_.empty()) {
            context.DrawWorld(batch_, indices_, batchTexture ? *batchTexture : nullptr, material.get(),
                              gameObject().name, mesh->name);
        }
        batch_.clear();
        indices_.clear();
    };
    for (const MeshFace& face : mesh->faces) {
        if (face.corners.size() < 3) continue;
        const glm::vec3 first = glm::vec3(world * glm::vec4(face.corners[0], 1.0f));
        const glm::vec3 normal = glm::normalize(normalMatrix * face.Normal());
        if (!context.FacesCamera(first, normal)) continue;
        // A null batchTexture means no face has been taken yet, whereas a pointer to a null
        // texture means flat colour. The flush must come first, as it draws with the old texture.
        if (batchTexture == nullptr || *batchTexture != face.texture) {
            flush();
            batchTexture = &face.texture;
        }
        const glm::vec4 lit(glm::vec3(face.color) * context.light().Shade(normal), face.color.a);
        // Indices count from the start of the batch, so base returns to 0 after a flush.
        const int base = static_cast<int>(batch_.size());
        for (std::size_t i = 0; i < face.corners.size(); ++i) {
            const glm::vec2 uv = i < face.uv.size() ? face.uv[i] : glm::vec2(0.0f);
            batch_.push_back({glm::vec3(world * glm::vec4(face.corners[i], 1.0f)), lit, uv});
        }
        // Four corners with base 8 give the triangles 8, 9, 10 and 8, 10, 11.
        for (int i = 1; i + 1 < static_cast<int>(face.corners.size()); ++i)
            indices_.insert(indices_.end(), {base, base + i, base + i + 1});
    }
    flush();
}

void MeshRenderer::AppendWorldCorners(std::vector<glm::vec3>& out) {
    if (!mesh) return;
    const glm::mat4& world = transform().localToWorldMatrix();
    for (const MeshFace& face : mesh->faces) {
        for (const glm::vec3& corner : face.corners) out.push_back(glm::vec3(world * glm::vec4(corner, 1.0f)));
    }
}

}  // namespace engine
