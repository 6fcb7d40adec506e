#pragma once
// The transform of a UI object: a rectangle laid out against its parent's rectangle.
//
//   anchorMin, anchorMax  where the rectangle's corners hang on the parent's rectangle (0..1 each
//                         axis); equal anchors pin a point, apart they stretch with the parent
//   pivot                 the point of the rectangle (0..1) that the anchored position places and
//                         that rotation and scale turn around; the object's local origin
//   anchoredPosition      the pivot's offset from the anchors' reference point, in parent units
//   sizeDelta             the size beyond the anchors' span: with equal anchors, the size itself
//
// The local position's x and y follow from these and the parent's rectangle (z is free), and
// stay in step when the parent's rectangle changes size. A rectangle without a rectangular parent
// (a canvas) hangs on an empty rectangle at the origin, so its size is its sizeDelta.
//
//   auto& rect = *panel.transform().AsRect();
//   rect.SetAnchors({0, 1}, {0, 1});   // top-left corner of the parent
//   rect.SetPivot({0, 1});
//   rect.SetSize({300, 120});
//   rect.SetAnchoredPosition({20, -20});
#include <array>

#include "engine/core/Transform.hpp"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

class RectTransform : public Transform {
public:
    explicit RectTransform(Object& owner) : Transform(owner) {}
    RectTransform* AsRect() override { return this; }

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    glm::vec2 anchoredPosition() const;

    void SetAnchorMin(glm::vec2 anchor);
    void SetAnchorMax(glm::vec2 anchor);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 pivot);
    void SetSizeDelta(glm::vec2 sizeDelta);
    void SetAnchoredPosition(glm::vec2 position);

    // The rectangle's size, and setting it through sizeDelta against the current parent.
    glm::vec2 size() const { return rect().size(); }
    void SetSize(glm::vec2 size);

    // The rectangle in this object's local space (the pivot at the origin).
    Rect rect() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetWorldCorners() const;

protected:
    void OnParentChanged() override;
    void OnParentRectChanged() override;

private:
    Rect ParentRect() const;
    glm::vec2 AnchorReference(const Rect& parentRect) const;
    // Places the pivot at `anchored` against `parentRect`, then lays out the children when this
    // rectangle's size changed.
    void Place(glm::vec2 anchored, const Rect& parentRect);
    void LayOutChildren();

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f};
    Rect parentRectUsed_{};  // the parent rectangle of the last layout
    glm::vec2 laidOutSize_{-1.0f};
    bool placed_ = false;
};

}  // namespace engine
