#pragma once
// Builds objects from a scene document: the tree with names, tags, layers, active flags and
// transforms first, then every component with its fields, then the references between them,
// resolved by path within what this build made. Every problem is collected (and logged once per
// document); whatever can be built is built, and a field whose value is wrong keeps its default.
//
// Call it inside a builder run (a scene load, Runtime::RunBuilder or Instantiate), so that the
// components awake only once all fields and references are set.
#include "engine/scene/SceneDocument.hpp"

namespace engine {

class Object;
class Scene;

class SceneBuilder {
public:
    // The document's objects as root objects of the scene.
    static SceneProblems Build(const SceneDocument& document, Scene& scene);
    // The document's one root object (a template's) into `root`, a fresh object, and its children
    // below it. `root` must be a UI object exactly when the template's root is one.
    static SceneProblems BuildInto(const SceneDocument& document, Object& root);
};

}  // namespace engine
