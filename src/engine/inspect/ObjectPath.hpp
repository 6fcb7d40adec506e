#pragma once
// An object's path in its scene: the names from its root down, joined by "/" ("Canvas/Panel/Unit0"),
// as scene files and the inspector name objects.
#include <string>

namespace engine {

class Object;

std::string ObjectPath(const Object& object);

}  // namespace engine
