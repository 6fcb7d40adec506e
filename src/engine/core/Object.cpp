/*
 * Keeps an object's place in the hierarchy and tells the runtime when its effective active state
 * changes. An object sits in exactly one list, its parent's children or its scene's roots, and
 * SetParent moves it between them. SetActive and SetParent both compare activeInHierarchy before
 * and after the change, and call the runtime only if it differs.
 */
#include "engine/core/Object.hpp"

#include <algorithm>

#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"
#include "engine/log/Log.hpp"

namespace engine {

Object::Object(Runtime& runtime, Scene& scene, std::string name, TransformKind kind)
    : name(std::move(name)),
      runtime_(&runtime),
      scene_(&scene),
      transform_(kind == TransformKind::Rect ? std::make_unique<RectTransform>(*this)
                                             : std::make_unique<Transform>(*this)) {}

Object::~Object() {
    // Comes first, so component destructors run with the object already marked.
    MarkDestroyed();
    components_.clear();
}

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_) {
        if (!o->activeSelf_) return false;
    }
    return true;
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive parent both values are false: the flag is stored, but no callbacks run
    // until the parent is activated.
    const bool before = activeInHierarchy();
    activeSelf_ = active;
    const bool after = activeInHierarchy();
    if (before == after || destroying_) return;
    if (after) {
        runtime_->ActivateTree(*this);
    } else {
        runtime_->DeactivateTree(*this);
    }
}

void Object::SetParent(Object* parent, bool worldPositionStays) {
    if (parent == parent_ || destroying_) return;
    // Walks up from the new parent. A cycle would make the loops that follow parent_ to the top
    // run forever.
    for (Object* p = parent; p; p = p->parent_) {
        if (p == this) {
            Log::Error("Cannot move '{}' under its own descendant '{}'", name, parent->name);
            return;
        }
    }
    if (parent && parent->destroying_) {
        Log::Error("Cannot move '{}' under '{}', which is being destroyed", name, parent->name);
        return;
    }
    const bool before = activeInHierarchy();
    // World values depend on the old parents, so they are read before detaching.
    const glm::vec3 position = transform_->position();
    const glm::quat rotation = transform_->rotation();
    const glm::vec3 scale = transform_->lossyScale();

    DetachFromParent();
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        if (parent->scene_ != scene_) runtime_->MoveTree(*this, *parent->scene_);
    } else {
        // Without a parent the object becomes a root of the scene it is already in.
        scene_->roots_.push_back(this);
    }
    transform_->Invalidate();
    if (worldPositionStays) {
        transform_->SetPosition(position);
        transform_->SetRotation(rotation);
        const glm::vec3 parentScale = parent ? parent->transform_->lossyScale() : glm::vec3(1.0f);
        // Divides per axis: a world scale of 6 under a parent scale of 2 gives a local scale of 3.
        transform_->SetLocalScale(scale / parentScale);
    }
    transform_->OnParentChanged();

    // Left until the links and the transform are final, so activation callbacks see the object in
    // its new place.
    const bool after = activeInHierarchy();
    if (before != after) {
        if (after) {
            runtime_->ActivateTree(*this);
        } else {
            runtime_->DeactivateTree(*this);
        }
    }
}

// Takes the object out of the list that holds it. The caller must then add it to another, or it is
// in neither.
void Object::DetachFromParent() {
    if (!parent_) {
        std::erase(scene_->roots_, this);
        return;
    }
    std::erase(parent_->children_, this);
    parent_ = nullptr;
}

Object* Object::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

// Matches one path part per level, among direct children only. The first child with the name wins,
// with no return to try a namesake if a later part fails. An empty path gives nullptr.
Object* Object::FindChild(std::string_view path) const {
    const Object* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (Object* child : current->children_) {
            if (child->name == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        // "Panel/Timer" leaves "Timer" for the next round; without a slash the path becomes empty
        // and the loop ends.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<Object*>(current);
}

Object& Object::root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

void Object::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The owner and the list entry are set before registration, so callbacks run from there can
    // use gameObject() and find the component with GetComponent.
    c.object_ = this;
    components_.push_back(std::move(component));
    runtime_->RegisterComponent(c);
}

}  // namespace engine
