#pragma once
// A template (prefab) file: one object tree in the scene file format, built afresh by each
// Instantiate. References inside the template resolve to the objects of the same copy.
//
//   auto piece = engine::Resources::Load<engine::SceneTemplate>("templates/piece");
//   engine::Object& copy = engine::Instantiate(*piece, position, rotation, board);
//
// Components of a copy awake once the whole copy is built, as with every template.
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Template.hpp"
#include "engine/scene/SceneDocument.hpp"

namespace engine {

class Object;
struct ResourceType;

class SceneTemplate {
public:
    explicit SceneTemplate(std::shared_ptr<const SceneDocument> document) : document_(std::move(document)) {}

    const SceneDocument& document() const { return *document_; }
    const std::string& file() const { return document_->file(); }
    // The root is a UI object (copies carry a rectangle transform).
    bool isUI() const;

    // Builds the template into a fresh object; call it inside a builder run.
    SceneProblems BuildInto(Object& root) const;
    // For code that takes a plain Template (the copy's root is then a plain object).
    Template AsTemplate() const;

    // Templates as assets: "templates/piece" -> assets/templates/piece.json.
    static ResourceType ResourceDescription();

private:
    std::shared_ptr<const SceneDocument> document_;
};

// Builds a copy under `parent` (nullptr: a root object of the active scene).
Object& Instantiate(const SceneTemplate& what, Object* parent = nullptr);
// The placement given here wins over the template root's own.
Object& Instantiate(const SceneTemplate& what, glm::vec3 position, glm::quat rotation, Object* parent = nullptr);

}  // namespace engine
