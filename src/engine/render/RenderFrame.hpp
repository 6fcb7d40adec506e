#pragma once
// One frame's picture as a list of draw commands, in drawing order: what every drawer (world
// renderers through the cameras, the UI canvas, the skeleton renderer) submits and what every
// backend consumes. Coordinates are frame pixels with the origin at the top-left corner.
//
//   frame.Reset(1280, 720);
//   frame.Clear({0.1f, 0.1f, 0.1f, 1}, std::nullopt, "Main Camera");
//   frame.AddTriangles(texture, vertices, indices, clip, "Board/Place40", "place");
//
// A command is either a clear of its area (no blending) or a list of textured, coloured triangles
// blended over what is there. Vertices and indices of all commands sit in two shared arrays, so a
// steady frame rebuilds without allocating.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Texture.hpp"

namespace engine {

// 8-bit straight-alpha colour, laid out as r, g, b, a bytes.
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    static Color32 From(const glm::vec4& color);
    glm::vec4 ToVec4() const { return glm::vec4(r, g, b, a) / 255.0f; }
    friend bool operator==(const Color32&, const Color32&) = default;
};

struct DrawVertex {
    glm::vec2 position;  // frame pixels, top-left origin
    Color32 color;
    glm::vec2 uv;  // fractions of the texture from its top-left corner
};

// An area of the frame in whole pixels, top-left origin.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

enum class DrawKind { Clear, Triangles };

struct DrawCommand {
    DrawKind kind = DrawKind::Triangles;
    TexturePtr texture;             // nullptr: flat colour
    std::optional<PixelRect> clip;  // Clear: the area cleared; Triangles: the scissor
    Color32 clearColor;
    int firstVertex = 0, vertexCount = 0;
    int firstIndex = 0, indexCount = 0;  // indices count from firstVertex
    std::string source;                  // who drew it: the object's path, or a system's name
    std::string picture;                 // the sprite, texture or text shown
};

class RenderFrame {
public:
    // Empties the frame for a new picture of this size (keeps the storage).
    void Reset(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    void Clear(const glm::vec4& color, std::optional<PixelRect> area, std::string_view source);
    // Adds one command; an empty index list draws the vertices as consecutive triangles.
    DrawCommand& AddTriangles(TexturePtr texture, std::span<const DrawVertex> vertices, std::span<const int> indices,
                              std::optional<PixelRect> clip, std::string_view source, std::string_view picture);

    std::span<const DrawCommand> commands() const { return {commands_.data(), used_}; }
    std::span<const DrawVertex> VerticesOf(const DrawCommand& command) const;
    std::span<const int> IndicesOf(const DrawCommand& command) const;
    // The axis-aligned box of a command's vertices (its clip area for a clear).
    PixelRect BoundsOf(const DrawCommand& command) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<DrawCommand> commands_;
    std::size_t used_ = 0;  // commands_ beyond this are spare storage
    std::vector<DrawVertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
