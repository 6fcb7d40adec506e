/*
 * Collects the triangles of a UI frame as a run of items that share one vertex array and one index
 * array. Reset starts a frame, then each item is opened with Begin, filled with AddVertex and
 * AddTriangle, and closed with End, which takes it back if it drew nothing. Vertices and indices
 * go to the ends of the shared arrays, so only the latest item can grow, and an item has to be
 * finished before the next one begins.
 */
#include "engine/ui/UiDrawList.hpp"

#include <cassert>

namespace engine {

void UiDrawList::Reset(int screenWidth, int screenHeight) {
    width_ = screenWidth;
    height_ = screenHeight;
    // Used slots stay in items_ with their string storage for the next frame, so their textures
    // must be released by hand or they would live on in spare slots.
    for (std::size_t i = 0; i < used_; ++i) items_[i].texture.reset();  // let textures go
    used_ = 0;
    vertices_.clear();
    indices_.clear();
}

// Each field is set anew, since the slot may still hold an item of an earlier frame. The returned
// reference lasts only until a later Begin, which may move items_ as it grows.
UiDrawItem& UiDrawList::Begin(UiDrawKind kind, const Graphic* graphic, TexturePtr texture, const Material* material,
                              std::string_view picture, int sortingOrder) {
    if (used_ == items_.size()) items_.emplace_back();
    UiDrawItem& item = items_[used_++];
    item.kind = kind;
    item.graphic = graphic;
    item.texture = std::move(texture);
    item.material = material;
    item.picture.assign(picture);
    item.sortingOrder = sortingOrder;
    item.firstVertex = static_cast<int>(vertices_.size());
    item.vertexCount = 0;
    item.firstIndex = static_cast<int>(indices_.size());
    item.indexCount = 0;
    return item;
}

int UiDrawList::AddVertex(glm::vec2 position, const glm::vec4& color, glm::vec2 uv) {
    assert(used_ > 0 && "Begin an item first");
    UiDrawItem& item = items_[used_ - 1];
    vertices_.push_back({position, color, uv});
    return item.vertexCount++;
}

// The indices count from the item's own first vertex and are stored that way, so a reader must add
// firstVertex or use VerticesOf.
void UiDrawList::AddTriangle(int a, int b, int c) {
    assert(used_ > 0 && "Begin an item first");
    UiDrawItem& item = items_[used_ - 1];
    assert(a < item.vertexCount && b < item.vertexCount && c < item.vertexCount);
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
    item.indexCount += 3;
}

// An item that began at vertex 8 and added four vertices but no triangle is cut back to 8
// vertices, so the next item starts there. The index array needs no trimming, as nothing was added
// to it.
void UiDrawList::End() {
    if (used_ == 0) return;
    UiDrawItem& item = items_[used_ - 1];
    if (item.indexCount > 0) return;
    vertices_.resize(static_cast<std::size_t>(item.firstVertex));
    item.texture.reset();
    --used_;
}

// The span points into the shared array and is invalid once more vertices are added or the list is
// reset.
std::span<const UiVertex> UiDrawList::VerticesOf(const UiDrawItem& item) const {
    return {vertices_.data() + item.firstVertex, static_cast<std::size_t>(item.vertexCount)};
}

std::span<const int> UiDrawList::IndicesOf(const UiDrawItem& item) const {
    return {indices_.data() + item.firstIndex, static_cast<std::size_t>(item.indexCount)};
}

}  // namespace engine
