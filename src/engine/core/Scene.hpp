#pragma once
// One loaded scene: the objects a scene builder made (or code created while it was active).
// The scene owns them; they are destroyed when another scene is loaded in its place, except those
// moved to the survivors' scene with DontDestroyOnLoad.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Services.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

class Object;
class Runtime;

class Scene {
public:
    Scene(Runtime& runtime, int buildIndex) : runtime_(runtime), buildIndex_(buildIndex), services_(&runtime) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // -1 for the empty scene a runtime starts with, -2 for the scene of survivors.
    int buildIndex() const { return buildIndex_; }
    Runtime& runtime() const { return runtime_; }

    // Creates an object in this scene (in the parent's scene when a parent is given).
    Object& CreateObject(std::string name, Object* parent = nullptr, TransformKind kind = TransformKind::Plain);
    // Objects without a parent, in sibling order.
    std::vector<Object*> rootObjects() const;
    std::vector<Object*> objects() const;
    // Per-scene state (its physics world): lives as long as the scene, destroyed after its objects.
    Services& services() { return services_; }

private:
    friend class Runtime;
    friend class Object;
    friend class Transform;
    std::unique_ptr<Object> Take(Object* object);
    void Adopt(std::unique_ptr<Object> object);
    void FreeDestroyed();

    Runtime& runtime_;
    int buildIndex_;
    Services services_;                             // declared before the objects, so it is destroyed after them
    std::vector<std::unique_ptr<Object>> objects_;  // creation order
    std::vector<Object*> roots_;                    // objects without a parent, in sibling order
};

}  // namespace engine
