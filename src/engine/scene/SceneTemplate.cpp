/*
 * Makes copies of a template by creating a root object and letting SceneBuilder fill it from the
 * document. Both Instantiate overloads go through Copy, which does the creating and filling in one
 * builder run. Loading reuses the scene document's resource description and wraps the parsed
 * document, which the template and any plain Template made from it share.
 */
#include "engine/scene/SceneTemplate.hpp"

#include <cstdlib>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/scene/SceneBuilder.hpp"

namespace engine {

namespace {

Runtime& Running() {
    Runtime* runtime = Runtime::Current();
    if (!runtime) {
        Log::Error("Instantiate needs a running Runtime");
        // Instantiate returns a reference, so there is no empty result to hand back without a
        // runtime.
        std::abort();
    }
    return *runtime;
}

Object& Copy(const SceneTemplate& what, Object* parent, const glm::vec3* position, const glm::quat* rotation) {
    Runtime& runtime = Running();
    Object* made = nullptr;
    runtime.RunBuilder([&] {
        const auto& objects = what.document().objects();
        const std::string name = objects.empty() ? "New Object" : objects.front().name;
        made = &runtime.CreateObject(name, parent, what.isUI() ? TransformKind::Rect : TransformKind::Plain);
        what.BuildInto(*made);
        // Must follow BuildInto, which applies the root's placement from the file; set earlier,
        // the caller's placement would be overwritten.
        if (position) made->transform().SetPosition(*position);
        if (rotation) made->transform().SetRotation(*rotation);
    });
    return *made;
}

}  // namespace

bool SceneTemplate::isUI() const { return !document_->objects().empty() && document_->objects().front().isRect; }

SceneProblems SceneTemplate::BuildInto(Object& root) const { return SceneBuilder::BuildInto(*document_, root); }

Template SceneTemplate::AsTemplate() const {
    // The lambda holds its own share of the document, so the Template stays usable after this
    // SceneTemplate is gone.
    return [document = document_](Object& root) { SceneBuilder::BuildInto(*document, root); };
}

ResourceType SceneTemplate::ResourceDescription() {
    ResourceType type = SceneDocument::ResourceDescription();
    auto parse = std::move(type.load);
    type.name = "template";
    type.folder = "templates";
    type.load = [parse](const ResourceFile& file, std::string& error) -> std::shared_ptr<const void> {
        // The inherited loader returns an untyped pointer, so this cast relies on it producing a
        // SceneDocument. On failure it gives null and `error` is passed on as the loader left it.
        auto document = std::static_pointer_cast<const SceneDocument>(parse(file, error));
        if (!document) return nullptr;
        if (document->objects().empty()) {
            error = "a template holds one object, this one none";
            return nullptr;
        }
        return std::make_shared<const SceneTemplate>(std::move(document));
    };
    return type;
}

Object& Instantiate(const SceneTemplate& what, Object* parent) { return Copy(what, parent, nullptr, nullptr); }

Object& Instantiate(const SceneTemplate& what, glm::vec3 position, glm::quat rotation, Object* parent) {
    return Copy(what, parent, &position, &rotation);
}

}  // namespace engine
