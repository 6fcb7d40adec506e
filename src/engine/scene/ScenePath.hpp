#pragma once
// Object paths: the names from an object's root down to it, joined with "/" ("Board/Places/40").
// Scene files name references this way, problems locate objects this way, and the inspector
// lists objects by it.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;
class Scene;

std::string ObjectPath(const Object& object);
// The first object along the path among `roots` and their descendants (the first child of each
// name, as Object::FindChild), or nullptr.
Object* FindObjectByPath(const std::vector<Object*>& roots, std::string_view path);
Object* FindObjectByPath(const Scene& scene, std::string_view path);

}  // namespace engine
