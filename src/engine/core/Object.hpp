#pragma once
// A scene object: name, tag, layer, active flag, a place in the hierarchy, a Transform and
// components. Objects are owned by their scene; code holds `Object*` or `Ref<Object>`.
//
//   Object& board = runtime.CreateObject("Board");
//   auto* places = board.AddComponent<PlaceSet>(layout);   // Awake + OnEnable run here
//   board.SetActive(false);                                // OnDisable on the whole subtree
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/RectTransform.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

class Runtime;
class Scene;

class Object : public Tracked {
public:
    Object(Runtime& runtime, Scene& scene, std::string name, TransformKind kind = TransformKind::Plain);
    ~Object();

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    bool CompareTag(std::string_view other) const { return tag == other; }

    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    // The rectangle of a UI object, or nullptr for a plain object.
    RectTransform* rectTransform() const { return transform_->AsRect(); }

    Object* parent() const { return parent_; }
    // Moves this object under `parent` (nullptr: to the scene root). With worldPositionStays the world
    // position, rotation and scale are kept; otherwise the local values are.
    void SetParent(Object* parent, bool worldPositionStays = true);
    const std::vector<Object*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Object* GetChild(int index) const;
    // A descendant by name, or by a slash-separated path of names ("Panel/Timer/Bar").
    Object* FindChild(std::string_view path) const;
    Object& root();

    Scene& scene() const { return *scene_; }
    Runtime& runtime() const { return *runtime_; }
    // True from the moment its deferred destroy begins.
    bool isBeingDestroyed() const { return destroying_; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->IsDestroyed()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (c->IsDestroyed()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        }
        return found;
    }

    // Depth first over this object and its descendants; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Object* child : children_) {
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }

    // This object or the nearest ancestor that has a T.
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_) {
            if (auto* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Runtime;
    friend class Scene;
    friend class Transform;

    void Attach(std::unique_ptr<Component> component);
    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* t : GetComponents<T>()) found.push_back(t);
        for (Object* child : children_) child->CollectInChildren(found, includeInactive);
    }
    void DetachFromParent();

    Runtime* runtime_;
    Scene* scene_;
    std::unique_ptr<Transform> transform_;
    bool activeSelf_ = true;
    bool destroying_ = false;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
