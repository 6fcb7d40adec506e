#pragma once
// The UI's part of a frame: coloured, textured triangles in drawing order, positions in window
// pixels with the origin at the top-left corner (as a window and the frame list count them), and
// texture coordinates as fractions of the texture from its top-left corner. A renderer copies the
// items after the world's cameras have drawn; tests read them to see what the UI shows.
//
//   engine::UiDrawList list;
//   runtime.services().Get<engine::UiSystem>().CollectDrawItems(list);
//   for (const auto& item : list.items()) Draw(item.texture, list.VerticesOf(item), list.IndicesOf(item));
//
// Every item holds triangles (three indices each, counted from the item's first vertex). Vertices
// and indices of all items sit in two shared arrays, so a steady frame refills without allocating.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

class Graphic;

struct UiVertex {
    glm::vec2 position;  // window pixels, top-left origin
    glm::vec4 color;     // straight alpha, group alpha included
    glm::vec2 uv;        // fractions of the texture from its top-left corner
};

// Caret, Selection and Composition are an input field's marks: its caret, selected text and the
// underline of what an input method is composing.
enum class UiDrawKind { Image, RawImage, Text, Caret, Selection, Composition };

struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Image;
    const Graphic* graphic = nullptr;    // who drew it (valid for the frame it was collected in)
    TexturePtr texture;                  // nullptr: flat colour
    const Material* material = nullptr;  // nullptr: the default recipe
    std::string picture;                 // the sprite or texture name, or the text shown
    int sortingOrder = 0;                // of the canvas it belongs to
    int firstVertex = 0, vertexCount = 0;
    int firstIndex = 0, indexCount = 0;
};

class UiDrawList {
public:
    // Empties the list for a screen of this size (keeps the storage).
    void Reset(int screenWidth, int screenHeight);
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }

    // Starts an item; the vertices and triangles added next belong to it.
    UiDrawItem& Begin(UiDrawKind kind, const Graphic* graphic, TexturePtr texture, const Material* material,
                      std::string_view picture, int sortingOrder);
    // Adds a vertex to the current item and returns its index within the item.
    int AddVertex(glm::vec2 position, const glm::vec4& color, glm::vec2 uv);
    void AddTriangle(int a, int b, int c);
    // A quad from four vertices given in order around it.
    void AddQuad(int a, int b, int c, int d) {
        AddTriangle(a, b, c);
        AddTriangle(c, d, a);
    }
    // Drops the current item when it got no triangles.
    void End();

    std::span<const UiDrawItem> items() const { return {items_.data(), used_}; }
    std::span<const UiVertex> VerticesOf(const UiDrawItem& item) const;
    std::span<const int> IndicesOf(const UiDrawItem& item) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<UiDrawItem> items_;
    std::size_t used_ = 0;  // items_ beyond this are spare storage
    std::vector<UiVertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
