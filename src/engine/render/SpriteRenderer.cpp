#include "engine/render/SpriteRenderer.hpp"

#include "engine/core/Object.hpp"
#include "engine/render/RenderContext.hpp"

namespace engine {

std::array<glm::vec3, 4> SpriteRenderer::Corners() const {
    const glm::vec2 size = sprite->size();
    const glm::vec2 pivot = sprite->pivot();
    float x0 = -pivot.x * size.x;
    float x1 = (1 - pivot.x) * size.x;
    float y0 = -pivot.y * size.y;
    float y1 = (1 - pivot.y) * size.y;
    // A flip mirrors the picture around the pivot.
    if (flipX) {
        x0 = -x0;
        x1 = -x1;
    }
    if (flipY) {
        y0 = -y0;
        y1 = -y1;
    }
    const glm::mat4& world = transform().localToWorldMatrix();
    const auto at = [&](float x, float y) { return glm::vec3(world * glm::vec4(x, y, 0, 1)); };
    return {at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)};
}

void SpriteRenderer::Render(RenderContext& context) {
    if (!sprite) return;
    context.DrawWorldQuad(Corners(), sprite->uv(), color, sprite->texture(), material.get(), gameObject().name,
                          sprite->name());
}

void SpriteRenderer::AppendWorldCorners(std::vector<glm::vec3>& out) {
    if (!sprite) return;
    for (const glm::vec3& corner : Corners()) out.push_back(corner);
}

}  // namespace engine
