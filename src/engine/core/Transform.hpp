#pragma once
// Position, rotation and scale of an Object relative to its parent, and its place among its
// siblings. Local values sit behind setters so the world matrix can be cached: it is recomputed
// only after this transform or an ancestor changed, and `worldVersion()` moves on every such
// change, so physics sync, renderers and tweens can tell what moved since they last looked.
//
//   obj.transform().SetLocalPosition({0, 1, 0});
//   glm::vec3 p = obj.transform().position();          // world
//   obj.transform().SetPosition({3, 0, 0});            // keeps the parent, adjusts the local value
//   if (t.worldVersion() != seen) { seen = t.worldVersion(); ... }
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Object;
class RectTransform;

// What kind of transform an object carries: a plain one, or the rectangle of a UI object.
enum class TransformKind { Plain, Rect };

class Transform {
public:
    explicit Transform(Object& owner) : owner_(&owner) {}
    virtual ~Transform() = default;
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& gameObject() const { return *owner_; }
    Transform* parent() const;
    // The rectangle transform of a UI object, or nullptr for a plain one.
    virtual RectTransform* AsRect() { return nullptr; }

    const glm::vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& local);
    const glm::quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& local);
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& local);
    // Euler angles in degrees (x, y, z), as an editor shows them.
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const;
    glm::vec3 lossyScale() const;

    glm::mat4 localMatrix() const;
    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    // Changes whenever the world matrix of this transform may have changed (its own local values,
    // an ancestor's, or its parent). Never 0, so 0 can mean "not seen yet".
    std::uint64_t worldVersion() const;

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

    // World axes of this transform (+z forward, +y up, +x right).
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    // Sibling order: the index among the parent's children (or the scene's root objects). Later
    // siblings draw over earlier ones in the UI.
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

protected:
    friend class Object;
    friend class Scene;
    friend class RectTransform;
    // Marks this subtree's cached world matrices stale; called on any change that moves it.
    void Invalidate();
    // Called after the object moved to another parent (its local values already settled).
    virtual void OnParentChanged() {}
    // Called after the parent's rectangle changed size or pivot.
    virtual void OnParentRectChanged() {}

private:
    Object* owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};

    mutable glm::mat4 world_{1.0f};
    mutable bool worldStale_ = true;
    std::uint64_t version_ = 1;
};

}  // namespace engine
