/*
 * Turns anchors, pivot and size delta into a local position and a size against the parent's
 * rectangle. The setters for anchors, pivot and size delta read the anchored position first,
 * change their field and hand the old value to Place, which stores the parent rectangle it used
 * and moves the pivot. When the size differs from the one last passed down, the children are laid
 * out in turn, so a resize travels down the tree.
 */
#include "engine/core/RectTransform.hpp"

#include "engine/core/Object.hpp"

namespace engine {

Rect RectTransform::ParentRect() const {
    Transform* p = parent();
    RectTransform* rect = p ? p->AsRect() : nullptr;
    return rect ? rect->rect() : Rect{};
}

// With a parent rectangle from (-150, -60) sized 300 by 120, anchors both at (0, 1) give (-150,
// 60), its top-left corner. When the anchors are apart, the pivot picks the point between them.
glm::vec2 RectTransform::AnchorReference(const Rect& parentRect) const {
    const glm::vec2 low = parentRect.min() + anchorMin_ * parentRect.size();
    const glm::vec2 high = parentRect.min() + anchorMax_ * parentRect.size();
    return low + (high - low) * pivot_;
}

glm::vec2 RectTransform::anchoredPosition() const {
    return glm::vec2(localPosition()) - AnchorReference(parentRectUsed_);
}

// Anchors from 0 to 1 on a parent 300 wide with a size delta of -20 give a width of 280, and a
// pivot of 0.5 then puts x at -140.
Rect RectTransform::rect() const {
    const glm::vec2 size = (anchorMax_ - anchorMin_) * parentRectUsed_.size() + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::Place(glm::vec2 anchored, const Rect& parentRect) {
    placed_ = true;
    parentRectUsed_ = parentRect;
    const glm::vec2 at = AnchorReference(parentRect) + anchored;
    SetLocalPosition({at.x, at.y, localPosition().z});
    if (size() != laidOutSize_) LayOutChildren();
}

void RectTransform::LayOutChildren() {
    laidOutSize_ = size();
    for (Object* child : gameObject().children()) child->transform().OnParentRectChanged();
}

void RectTransform::OnParentChanged() {
    // A new rectangle starts at its anchors; a moved one keeps its local position, and its
    // anchored position now reads against the new parent.
    if (!placed_) return Place({0, 0}, ParentRect());
    parentRectUsed_ = ParentRect();
    if (size() != laidOutSize_) LayOutChildren();
}

void RectTransform::OnParentRectChanged() {
    // Read before Place replaces parentRectUsed_, or the offset would be taken against the new
    // rectangle.
    const glm::vec2 anchored = anchoredPosition();
    Place(anchored, ParentRect());
}

void RectTransform::SetAnchorMin(glm::vec2 anchor) { SetAnchors(anchor, anchorMax_); }
void RectTransform::SetAnchorMax(glm::vec2 anchor) { SetAnchors(anchorMin_, anchor); }

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    const glm::vec2 anchored = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    Place(anchored, ParentRect());
}

void RectTransform::SetPivot(glm::vec2 pivot) {
    const glm::vec2 anchored = anchoredPosition();
    pivot_ = pivot;
    Place(anchored, ParentRect());
    LayOutChildren();  // the children's parent rectangle moved against their origin
}

void RectTransform::SetSizeDelta(glm::vec2 sizeDelta) {
    const glm::vec2 anchored = anchoredPosition();
    sizeDelta_ = sizeDelta;
    Place(anchored, ParentRect());
}

// Solves rect() for the size delta: 280 wide, stretched over a parent of 300, gives -20.
void RectTransform::SetSize(glm::vec2 size) { SetSizeDelta(size - (anchorMax_ - anchorMin_) * ParentRect().size()); }

void RectTransform::SetAnchoredPosition(glm::vec2 position) { Place(position, ParentRect()); }

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    return {TransformPoint({r.x, r.y, 0}), TransformPoint({r.x, r.y + r.height, 0}),
            TransformPoint({r.x + r.width, r.y + r.height, 0}), TransformPoint({r.x + r.width, r.y, 0})};
}

}  // namespace engine
