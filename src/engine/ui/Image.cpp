/*
 * Builds the triangles of a sprite or flat rectangle each time the mesh is asked for. PopulateMesh
 * takes the area from DrawnRect, then maps unit-square points to both a position in that area and
 * a texture coordinate. A partial fill therefore cuts the sprite off instead of squeezing it.
 */
#include "engine/ui/Image.hpp"

#include "engine/core/Object.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiDrawList.hpp"

namespace engine {

// Without a sprite or a canvas, 100 stands in for the missing value. A sprite at 200 on a canvas
// with reference 100 gives 2, so 300 sprite pixels become 150 canvas units.
float Image::pixelsPerUnit() const {
    const float spritePixels = sprite ? sprite->pixelsPerUnit() : 100.0f;
    const Canvas* c = canvas();
    const float reference = c ? c->referencePixelsPerUnit() : 100.0f;
    return spritePixels / reference;
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) return;
    // With the anchors together the size delta is the whole size; with them apart it would be
    // added to the anchored span.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(sprite->rect().size() / pixelsPerUnit());
}

// Reads the rect transform without a null check, so callers must check it first, as PopulateMesh
// does.
Rect Image::DrawnRect() const {
    Rect r = rectTransform()->rect();
    if (!preserveAspect || !sprite || sprite->rect().height <= 0 || r.height <= 0) return r;
    // Fit the sprite's aspect inside the rectangle, the spare room split by the pivot.
    const glm::vec2 pivot = rectTransform()->pivot();
    const float spriteRatio = sprite->rect().width / sprite->rect().height;
    const float rectRatio = r.width / r.height;
    // A 200 × 100 rectangle with a square sprite narrows to 100 wide, and a pivot of 0.5 moves it
    // 50 to the right. A rectangle too tall for the sprite is shortened in the other branch.
    if (rectRatio > spriteRatio) {
        const float w = r.height * spriteRatio;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    } else {
        const float h = r.width / spriteRatio;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    }
    return r;
}

void Image::PopulateMesh(UiDrawList& list, const UiDrawContext& context) {
    if (!rectTransform()) return;
    const Rect r = DrawnRect();
    const glm::vec4 c = VertexColor(context);
    // Texture coordinates of the unit square's corners: the sprite's area of its texture.
    glm::vec2 uvMin{0, 1}, uvMax{1, 0};  // bottom-left, top-right (rows counted from the top)
    if (sprite) {
        const auto uv = sprite->uv();
        uvMin = uv[0];
        uvMax = uv[2];
    }
    const auto place = [&](glm::vec2 unit) {
        const glm::vec2 local{r.x + unit.x * r.width, r.y + unit.y * r.height};
        const glm::vec2 uv = uvMin + (uvMax - uvMin) * unit;
        return list.AddVertex(context.ToWindow(local), c, uv);
    };

    list.Begin(UiDrawKind::Image, this, sprite ? sprite->texture() : nullptr, material.get(),
               sprite ? std::string_view(sprite->name()) : std::string_view(), context.sortingOrder);
    if (type == ImageType::Simple) {
        const int a = place({0, 0}), b = place({1, 0}), d = place({1, 1}), e = place({0, 1});
        list.AddQuad(a, b, d, e);
    } else {
        // The fan lies in the unit square of the drawn area, so with preserveAspect the amount
        // applies to the fitted sprite and not to the full rectangle.
        const FillFan fan = ImageFill::Shape(fillMethod, fillOrigin, fillClockwise, fillAmount);
        for (int i = 0; i < fan.count; ++i) place(fan.points[static_cast<std::size_t>(i)]);
        // The literal indices rely on vertices being numbered from 0 after Begin, in the order
        // they were placed. An empty fan adds nothing.
        for (int i = 1; i + 1 < fan.count; ++i) list.AddTriangle(0, i, i + 1);
    }
    list.End();
}

}  // namespace engine
