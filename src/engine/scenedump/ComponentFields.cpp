/*
 * Builds one JSON object for a component by dumping its fields and then, if it also implements
 * IDebugState, letting it write its state into that same object through JsonStateWriter.
 */
#include "engine/scenedump/ComponentFields.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/DebugState.hpp"
#include "engine/scene/ScenePath.hpp"
#include "engine/scene/SceneWriter.hpp"
#include "engine/scene/ValueJson.hpp"

namespace engine {

namespace {

class JsonStateWriter : public DebugStateWriter {
public:
    // Keeps a reference, so the object must outlive the writer. A name already present is
    // overwritten in place.
    explicit JsonStateWriter(nlohmann::ordered_json& out) : out_(out) {}
    void Bool(std::string_view name, bool value) override { out_[std::string(name)] = value; }
    void Number(std::string_view name, double value) override { out_[std::string(name)] = value; }
    void Text(std::string_view name, std::string_view value) override { out_[std::string(name)] = value; }
    void Reference(std::string_view name, const Object* object) override {
        out_[std::string(name)] =
            object ? nlohmann::ordered_json(ObjectPath(*object)) : nlohmann::ordered_json(nullptr);
    }

private:
    nlohmann::ordered_json& out_;
};

}  // namespace

nlohmann::ordered_json ComponentFields(const Component& component) {
    nlohmann::ordered_json fields = ToJson(SceneWriter::DumpFields(component));
    // The writer assigns by name, which the library allows only on an object or null, so anything
    // else is replaced by an empty object first.
    if (!fields.is_object()) fields = nlohmann::ordered_json::object();
    if (const auto* state = dynamic_cast<const IDebugState*>(&component)) {
        JsonStateWriter writer(fields);
        state->WriteDebugState(writer);
    }
    return fields;
}

}  // namespace engine
