/*
 * Caches each transform's world matrix and computes it on demand. A local setter that changes a
 * value calls Invalidate, which marks the subtree stale and renews versions; the next matrix read
 * rebuilds from the parent down. World setters convert through the parent and then use the local
 * setters, so they share that path. World rotation and lossy scale walk the parent chain instead
 * of reading the matrix.
 */
#include "engine/core/Transform.hpp"

#include <algorithm>
#include <atomic>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

namespace {
// One counter for every transform, so a version never repeats across objects either.
std::uint64_t NextVersion() {
    // The first number handed out is 2, so it differs from the 1 that a new transform starts with.
    static std::uint64_t counter = 1;
    return ++counter;
}
}  // namespace

Transform* Transform::parent() const {
    Object* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

// With A above B and both read, moving A marks both stale. Moving A again before a read renews
// only A's version; B's last one has not been seen yet.
void Transform::Invalidate() {
    // A stale transform has stale descendants that nobody has read since (reading any of them
    // computes this one first), so the walk can stop here.
    if (worldStale_) {
        version_ = NextVersion();
        return;
    }
    worldStale_ = true;
    version_ = NextVersion();
    for (Object* child : owner_->children()) child->transform().Invalidate();
}

void Transform::SetLocalPosition(const glm::vec3& local) {
    // The comparison is exact: setting an equal value keeps the cached matrix and the version.
    if (local == localPosition_) return;
    localPosition_ = local;
    Invalidate();
}

void Transform::SetLocalRotation(const glm::quat& local) {
    if (local == localRotation_) return;
    localRotation_ = local;
    Invalidate();
}

void Transform::SetLocalScale(const glm::vec3& local) {
    if (local == localScale_) return;
    localScale_ = local;
    Invalidate();
}

glm::mat4 Transform::localMatrix() const {
    // A point is scaled first, then rotated, then moved.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (worldStale_) {
        const Transform* p = parent();
        // The parent's matrix is brought up to date first, so a fresh transform has no stale
        // ancestor; Invalidate's early stop relies on this.
        world_ = p ? p->localToWorldMatrix() * localMatrix() : localMatrix();
        worldStale_ = false;
    }
    return world_;
}

std::uint64_t Transform::worldVersion() const {
    localToWorldMatrix();  // a reader that saw a version has seen the matrix: see Invalidate
    return version_;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* p = parent();
    // Under an unrotated parent at (1, 0, 0) with scale 2, world (3, 0, 0) becomes local (1, 0,
    // 0).
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* p = parent();
    // World is parent times local, so local is the parent's inverse times world; normalizing keeps
    // rounding errors from building up.
    SetLocalRotation(p ? glm::normalize(glm::inverse(p->rotation()) * world) : world);
}

glm::vec3 Transform::localEulerAngles() const { return glm::degrees(glm::eulerAngles(localRotation_)); }

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(glm::quat(glm::radians(degrees))); }

glm::vec3 Transform::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }

glm::vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    // A product per axis that ignores rotations between the levels, hence only approximate when a
    // rotated child sits under uneven scale.
    return p ? p->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return rotation() * local; }

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}

int Transform::GetSiblingIndex() const {
    const auto& siblings = owner_->parent() ? owner_->parent()->children() : owner_->scene().roots_;
    const auto it = std::find(siblings.begin(), siblings.end(), owner_);
    return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = owner_->parent() ? owner_->parent()->children_ : owner_->scene().roots_;
    const auto it = std::find(siblings.begin(), siblings.end(), owner_);
    if (it == siblings.end()) return;
    siblings.erase(it);
    // The size is taken after the erase: of three siblings two remain, so index 5 becomes 2, the
    // last place.
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), owner_);
}

// Larger than any real sibling count; the clamp turns it into the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

}  // namespace engine
