/*
 * Builds one quad over the object's rectangle, with texture coordinates taken from uvRect, and
 * does nothing without a rect transform.
 */
#include "engine/ui/RawImage.hpp"

#include "engine/core/Object.hpp"
#include "engine/ui/UiDrawList.hpp"

namespace engine {

void RawImage::PopulateMesh(UiDrawList& list, const UiDrawContext& context) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    const glm::vec4 c = VertexColor(context);
    const auto place = [&](float fx, float fy) {
        // With uvRect {0, 0, 0.5, 1} the lower right corner (fx 1, fy 0) gets uv (0.5, 1) and the
        // upper right one (0.5, 0).
        const glm::vec2 local{r.x + fx * r.width, r.y + fy * r.height};
        // uvRect counts from the bottom, texture coordinates from the top.
        const glm::vec2 uv{uvRect.x + fx * uvRect.width, 1.0f - (uvRect.y + fy * uvRect.height)};
        return list.AddVertex(context.ToWindow(local), c, uv);
    };
    list.Begin(UiDrawKind::RawImage, this, texture, material.get(),
               texture ? std::string_view(texture->name()) : std::string_view(), context.sortingOrder);
    // Corners run bottom left, bottom right, top right, top left, and are added between Begin and
    // End.
    const int a = place(0, 0), b = place(1, 0), d = place(1, 1), e = place(0, 1);
    list.AddQuad(a, b, d, e);
    list.End();
}

}  // namespace engine
