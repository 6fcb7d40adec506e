#pragma once
// A template (prefab): a builder that adds components and children to a fresh object.
// Instantiate runs it; Awake and OnEnable of what it adds wait until it returns.
#include <functional>

namespace engine {

class Object;
using Template = std::function<void(Object&)>;

}  // namespace engine
