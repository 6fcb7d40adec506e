/*
 * Owns a scene's objects in one flat list and tracks the parentless ones in a second list of raw
 * pointers. Destroyed objects stay in both, hidden from the queries, until FreeDestroyed runs. An
 * object changes scene through Take on the old one, then Adopt on the new one.
 */
#include "engine/core/Scene.hpp"

#include <algorithm>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"

namespace engine {

// Defined here because deleting through unique_ptr needs the complete Object type, which the
// header only forward-declares.
Scene::~Scene() = default;

Object& Scene::CreateObject(std::string name, Object* parent, TransformKind kind) {
    if (parent && &parent->scene() != this) return parent->scene().CreateObject(std::move(name), parent, kind);
    objects_.push_back(std::make_unique<Object>(runtime_, *this, std::move(name), kind));
    Object& object = *objects_.back();
    if (parent) {
        object.parent_ = parent;
        parent->children_.push_back(&object);
        object.transform().OnParentChanged();
        // A child of an object already on its way out goes with it.
        if (parent->isBeingDestroyed()) runtime_.DestroyNow(object);
    } else {
        roots_.push_back(&object);
    }
    return object;
}

std::vector<Object*> Scene::rootObjects() const {
    std::vector<Object*> roots;
    for (Object* o : roots_) {
        if (!o->IsDestroyed()) roots.push_back(o);
    }
    return roots;
}

std::vector<Object*> Scene::objects() const {
    std::vector<Object*> all;
    for (const auto& o : objects_) {
        if (!o->IsDestroyed()) all.push_back(o.get());
    }
    return all;
}

// Takes this one object, not its children; returns null when the scene does not own it.
std::unique_ptr<Object> Scene::Take(Object* object) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& o) { return o.get() == object; });
    if (it == objects_.end()) return nullptr;
    auto owned = std::move(*it);
    objects_.erase(it);
    std::erase(roots_, object);
    return owned;
}

void Scene::Adopt(std::unique_ptr<Object> object) {
    object->scene_ = this;
    // Must precede the move below, which leaves the pointer null.
    if (!object->parent()) roots_.push_back(object.get());
    objects_.push_back(std::move(object));
}

void Scene::FreeDestroyed() {
    // Roots go first: their test reads objects the next line frees.
    std::erase_if(roots_, [](const Object* o) { return o->IsDestroyed(); });
    std::erase_if(objects_, [](const auto& o) { return o->IsDestroyed(); });
}

}  // namespace engine
