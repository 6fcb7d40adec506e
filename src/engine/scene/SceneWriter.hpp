#pragma once
// Writes live objects back in the scene file format, and dumps a component's editor fields (the
// inspector). Both go through the same field declarations the loader reads.
//
//   Value file = SceneWriter::Write(scene.rootObjects(), "scenes/game.json", &problems);
//   std::string text = WriteJson(file);
//   Value fields = SceneWriter::DumpFields(*component);   // {"SoundEnable": true, ...}
//
// A written file names references by paths within the written objects; a reference that leads
// outside them is written as null and reported. Components of unregistered types are left out
// and reported. The dump names references by their path in the scene ("Board/Places/40").
#include <string>
#include <vector>

#include "engine/scene/SceneProblem.hpp"
#include "engine/scene/Value.hpp"

namespace engine {

class Component;
class Object;

class SceneWriter {
public:
    static Value Write(const std::vector<Object*>& roots, const std::string& file = {},
                       SceneProblems* problems = nullptr);
    // A component's registered fields as a map; an unregistered component gives an empty map.
    static Value DumpFields(const Component& component);
    // An object's entry of a scene file with its subtree (references named by scene paths).
    static Value DumpObject(const Object& object);
};

}  // namespace engine
