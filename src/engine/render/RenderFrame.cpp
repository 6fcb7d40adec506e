/*
 * Stores a frame as commands that point into shared vertex and index arrays. Clear and
 * AddTriangles append at the current ends of those arrays, and VerticesOf and IndicesOf turn a
 * command's offsets back into views. Reset starts the next picture by rewinding the counts, after
 * which earlier commands and views must no longer be used.
 */
#include "engine/render/RenderFrame.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// Clamping first keeps the rounded value within a byte; 0.5 becomes 127.5 and rounds to 128.
std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Color32 Color32::From(const glm::vec4& c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

void RenderFrame::Reset(int width, int height) {
    width_ = width;
    height_ = height;
    // Spare commands keep their strings' storage but must not keep textures alive.
    for (std::size_t i = 0; i < used_; ++i) commands_[i].texture.reset();
    used_ = 0;
    vertices_.clear();
    indices_.clear();
}

void RenderFrame::Clear(const glm::vec4& color, std::optional<PixelRect> area, std::string_view source) {
    // A spare command from an earlier frame is reused when there is one. It still holds old
    // values, so every field has to be assigned below.
    if (used_ == commands_.size()) commands_.emplace_back();
    DrawCommand& c = commands_[used_++];
    c.kind = DrawKind::Clear;
    c.texture.reset();
    c.clip = area;
    c.clearColor = Color32::From(color);
    c.firstVertex = static_cast<int>(vertices_.size());
    c.vertexCount = 0;
    c.firstIndex = static_cast<int>(indices_.size());
    c.indexCount = 0;
    c.source.assign(source);
    c.picture.clear();
}

DrawCommand& RenderFrame::AddTriangles(TexturePtr texture, std::span<const DrawVertex> vertices,
                                       std::span<const int> indices, std::optional<PixelRect> clip,
                                       std::string_view source, std::string_view picture) {
    if (used_ == commands_.size()) commands_.emplace_back();
    // This reference is also what the caller receives; a later command may grow the vector and
    // invalidate it.
    DrawCommand& c = commands_[used_++];
    c.kind = DrawKind::Triangles;
    c.texture = std::move(texture);
    c.clip = clip;
    // The offsets must be read before the insertions below, while the array sizes still mark where
    // this command's data begins.
    c.firstVertex = static_cast<int>(vertices_.size());
    c.vertexCount = static_cast<int>(vertices.size());
    c.firstIndex = static_cast<int>(indices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    if (indices.empty()) {
        // Generated indices restart at 0 for each command since they count from firstVertex. Seven
        // vertices give two triangles and indices 0 to 5.
        const int triangles = static_cast<int>(vertices.size()) / 3;
        for (int i = 0; i < triangles * 3; ++i) indices_.push_back(i);
        c.indexCount = triangles * 3;
    } else {
        indices_.insert(indices_.end(), indices.begin(), indices.end());
        c.indexCount = static_cast<int>(indices.size());
    }
    c.source.assign(source);
    c.picture.assign(picture);
    return c;
}

// The view points into the shared array, so adding more triangles can invalidate it.
std::span<const DrawVertex> RenderFrame::VerticesOf(const DrawCommand& c) const {
    return {vertices_.data() + c.firstVertex, static_cast<std::size_t>(c.vertexCount)};
}

std::span<const int> RenderFrame::IndicesOf(const DrawCommand& c) const {
    return {indices_.data() + c.firstIndex, static_cast<std::size_t>(c.indexCount)};
}

PixelRect RenderFrame::BoundsOf(const DrawCommand& c) const {
    if (c.kind == DrawKind::Clear) return c.clip.value_or(PixelRect{0, 0, width_, height_});
    if (c.vertexCount == 0) return {};
    // Starting from the opposite extremes lets the first vertex replace both corners.
    glm::vec2 lo(std::numeric_limits<float>::max());
    glm::vec2 hi(std::numeric_limits<float>::lowest());
    for (const DrawVertex& v : VerticesOf(c)) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // Rounds outwards so the box covers partly touched pixels: x from 10.2 to 12.5 gives x 10 and
    // width 3. The scissor is not applied, so the box may reach beyond it.
    const int x0 = static_cast<int>(std::floor(lo.x));
    const int y0 = static_cast<int>(std::floor(lo.y));
    return {x0, y0, static_cast<int>(std::ceil(hi.x)) - x0, static_cast<int>(std::ceil(hi.y)) - y0};
}

}  // namespace engine
