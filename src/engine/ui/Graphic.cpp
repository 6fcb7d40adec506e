/*
 * Gives a UI graphic its hit test and its final vertex colour. Raycast turns the local rectangle
 * into a screen quad through the draw context, and QuadContains decides whether the point lies in
 * it. The raycastTarget flag is not looked at here.
 */
#include "engine/ui/Graphic.hpp"

#include <cmath>

#include "engine/core/Object.hpp"
#include "engine/ui/Canvas.hpp"

namespace engine {

namespace {

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Inside a convex quad given in order around it (either winding); a flattened quad holds nothing.
bool QuadContains(const glm::vec2 (&q)[4], glm::vec2 p) {
    // Twice the signed area, from two triangles; its sign gives the winding, so the edge tests
    // below work for a mirrored quad too.
    const float area = Cross(q[1] - q[0], q[2] - q[0]) + Cross(q[2] - q[0], q[3] - q[0]);
    if (std::abs(area) < 1e-6f) return false;
    const float sign = area > 0 ? 1.0f : -1.0f;
    for (int i = 0; i < 4; ++i) {
        // A point on an edge gives 0 and counts as inside. For the unit square, (2, 0.5) gives -1
        // against the right edge and is out.
        if (sign * Cross(q[(i + 1) % 4] - q[i], p - q[i]) < 0) return false;
    }
    return true;
}

}  // namespace

RectTransform* Graphic::rectTransform() const { return gameObject().rectTransform(); }

Canvas* Graphic::canvas() const { return Canvas::Of(gameObject()); }

bool Graphic::Raycast(glm::vec2 screenPoint, const UiDrawContext& context) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return false;
    const Rect r = rt->rect();
    const glm::vec2 corners[4] = {context.ToScreen({r.x, r.y}), context.ToScreen({r.x + r.width, r.y}),
                                  context.ToScreen({r.x + r.width, r.y + r.height}),
                                  context.ToScreen({r.x, r.y + r.height})};
    return QuadContains(corners, screenPoint);
}

glm::vec4 Graphic::VertexColor(const UiDrawContext& context) const {
    glm::vec4 c = color * stateTint_;
    // Group alpha scales only the alpha: 0.5 under a group at 0.5 draws at 0.25, with red, green
    // and blue unchanged.
    c.a *= context.alpha;
    return c;
}

}  // namespace engine
