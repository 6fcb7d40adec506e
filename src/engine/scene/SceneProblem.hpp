#pragma once
// One thing wrong with a scene or template file, located as a scene editor would show it.
//
//   scenes/game.json: Board/Places/40: Place.next[1]: reference "Board/Places/99" names no object
#include <string>
#include <vector>

namespace engine {

struct SceneProblem {
    std::string file;    // the asset path of the file
    std::string object;  // the object's path in the file ("Board/Places/40"), "" for the file itself
    std::string field;   // "Place.next[1]", "transform.position", "" when the object itself is meant
    std::string message;

    std::string ToString() const;
    friend bool operator==(const SceneProblem&, const SceneProblem&) = default;
};

using SceneProblems = std::vector<SceneProblem>;

}  // namespace engine
