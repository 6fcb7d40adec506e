/*
 * Turns an object into its path by climbing the parents, and a path back into an object by
 * matching a root and descending from it.
 */
#include "engine/scene/ScenePath.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

std::string ObjectPath(const Object& object) {
    std::string path = object.name;
    for (const Object* o = object.parent(); o; o = o->parent()) path = o->name + "/" + path;
    return path;
}

Object* FindObjectByPath(const std::vector<Object*>& roots, std::string_view path) {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (Object* root : roots) {
        if (root->name != first || root->isBeingDestroyed()) continue;
        if (slash == std::string_view::npos) return root;
        // For "Board/Places/40" the root is "Board" and FindChild gets "Places/40". The first root
        // of that name not being destroyed decides; later namesakes are not tried.
        return root->FindChild(path.substr(slash + 1));
    }
    return nullptr;
}

Object* FindObjectByPath(const Scene& scene, std::string_view path) {
    return FindObjectByPath(scene.rootObjects(), path);
}

}  // namespace engine
