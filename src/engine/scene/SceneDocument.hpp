#pragma once
// A scene or template file as read, before anything is built from it. The format:
//
//   { "objects": [                                   a template holds exactly one
//       { "name": "Board", "tag": "Untagged", "layer": 0, "active": true,
//         "transform": { "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1] },
//         "components": [ { "component": "Place", "enabled": true, "number": 40, "next": "Board/Places/41" } ],
//         "children": [ ... ] },
//       { "name": "Panel",
//         "rect": { "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
//                   "anchoredPosition": [20, -20], "sizeDelta": [300, 120] },   a UI object
//         ... } ] }
//
// Everything but "name" may be left out (the defaults are those of a fresh object); "comment"
// keys are allowed anywhere and ignored. A component entry's other keys are its fields, read when
// the file is built (ComponentRegistry knows them); the shape of the file is checked here.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/SceneProblem.hpp"
#include "engine/scene/Value.hpp"

namespace engine {

struct ResourceType;

struct SceneComponentData {
    std::string type;
    bool enabled = true;
    Value fields = Value::Map();  // the entry's members other than "component" and "enabled"
};

struct SceneObjectData {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    std::string path;  // in the file: "Board/Places/40"

    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};  // Euler degrees
    glm::vec3 scale{1.0f};

    // Set for UI objects ("rect"): they get a rectangle transform.
    bool isRect = false;
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    std::vector<SceneComponentData> components;
    std::vector<SceneObjectData> children;
};

class SceneDocument {
public:
    // nullopt when the text is not JSON at all (`error` says where); shape problems are kept in
    // the document, and whatever could be read is built.
    static std::shared_ptr<const SceneDocument> Parse(std::string_view text, std::string file,
                                                      std::string* error = nullptr);

    const std::string& file() const { return file_; }
    const std::vector<SceneObjectData>& objects() const { return objects_; }
    const SceneProblems& problems() const { return problems_; }

    // Logs problems found while building from this document, each distinct one once, so a scene
    // loaded again (or a template instantiated many times) does not repeat itself.
    void Log(const SceneProblems& problems) const;

    // Scene files as assets: "scenes/game" -> assets/scenes/game.json.
    static ResourceType ResourceDescription();

private:
    std::string file_;
    std::vector<SceneObjectData> objects_;
    SceneProblems problems_;
    mutable std::set<std::string> logged_;
};

}  // namespace engine
