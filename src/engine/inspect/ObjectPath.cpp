/*
 * Builds an object's path by walking up its parents to the root, then joining the names in
 * reverse, from the root down.
 */
#include "engine/inspect/ObjectPath.hpp"

#include <vector>

#include "engine/core/Object.hpp"

namespace engine {

std::string ObjectPath(const Object& object) {
    std::vector<const Object*> chain;
    for (const Object* o = &object; o; o = o->parent()) chain.push_back(o);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->name;
    }
    return path;
}

}  // namespace engine
