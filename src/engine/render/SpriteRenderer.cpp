/*
 * Turns a sprite into world-space triangles. Corners lays the quad around the pivot and applies
 * the object's matrix; Render pairs the result with the sprite's texture coordinates, which come
 * in the same corner order, and sends either one quad or an interpolated grid. Corners
 * dereferences sprite, so its callers return early when it is null.
 */
#include "engine/render/SpriteRenderer.hpp"

#include <vector>

#include "engine/core/Object.hpp"
#include "engine/render/RenderContext.hpp"

namespace engine {

std::array<glm::vec3, 4> SpriteRenderer::Corners() const {
    const glm::vec2 size = sprite->size();
    const glm::vec2 pivot = sprite->pivot();
    // A 1.28 by 0.64 sprite with a centred pivot spans -0.64 to 0.64 in x and -0.32 to 0.32 in y.
    float x0 = -pivot.x * size.x;
    float x1 = (1 - pivot.x) * size.x;
    float y0 = -pivot.y * size.y;
    float y1 = (1 - pivot.y) * size.y;
    // A flip mirrors the picture around the pivot.
    if (flipX) {
        // Only positions change sign, while the texture coordinates keep their order; that is what
        // mirrors the picture.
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
    const auto corners = Corners();
    const auto uv = sprite->uv();
    if (subdivisions <= 1) {
        context.DrawWorldQuad(corners, uv, color, sprite->texture(), material.get(), gameObject().name, sprite->name());
        return;
    }
    // A grid over the quad, corners bottom-left, bottom-right, top-right, top-left as Corners().
    const int n = subdivisions;
    std::vector<WorldVertex> grid;
    // Neighbouring cells share vertices: n = 4 needs 25 vertices and, at six indices a cell, 96
    // indices.
    grid.reserve(static_cast<std::size_t>((n + 1) * (n + 1)));
    for (int row = 0; row <= n; ++row) {
        const float v = static_cast<float>(row) / static_cast<float>(n);
        for (int column = 0; column <= n; ++column) {
            const float u = static_cast<float>(column) / static_cast<float>(n);
            // Bilinear blend: u mixes along the bottom and top edges, then v mixes the two
            // results. The parameters are generic because it serves both 3D positions and 2D
            // texture coordinates.
            const auto mix = [u, v](const auto& bl, const auto& br, const auto& tr, const auto& tl) {
                return (bl * (1 - u) + br * u) * (1 - v) + (tl * (1 - u) + tr * u) * v;
            };
            grid.push_back(
                {mix(corners[0], corners[1], corners[2], corners[3]), color, mix(uv[0], uv[1], uv[2], uv[3])});
        }
    }
    std::vector<int> indices;
    indices.reserve(static_cast<std::size_t>(n * n * 6));
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            // Vertices lie row by row, n + 1 to a row. With n = 2, the cell at row 1, column 0 has
            // bl 3, br 4, tl 6 and tr 7.
            const int bl = row * (n + 1) + column;
            const int br = bl + 1;
            const int tl = bl + n + 1;
            const int tr = tl + 1;
            indices.insert(indices.end(), {bl, br, tr, bl, tr, tl});
        }
    }
    context.DrawWorld(grid, indices, sprite->texture(), material.get(), gameObject().name, sprite->name());
}

void SpriteRenderer::AppendWorldCorners(std::vector<glm::vec3>& out) {
    if (!sprite) return;
    for (const glm::vec3& corner : Corners()) out.push_back(corner);
}

}  // namespace engine
