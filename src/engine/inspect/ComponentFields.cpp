/*
 * Collects a component's debug state into a JSON object. ComponentFields() hands a writer to the
 * component, and the writer stores each reported value under its name, so a name reported twice
 * keeps the last value.
 */
#include "engine/inspect/ComponentFields.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/DebugState.hpp"
#include "engine/inspect/ObjectPath.hpp"

namespace engine {

namespace {

class JsonStateWriter : public DebugStateWriter {
public:
    explicit JsonStateWriter(nlohmann::json& out) : out_(out) {}
    void Bool(std::string_view name, bool value) override { out_[std::string(name)] = value; }
    void Number(std::string_view name, double value) override { out_[std::string(name)] = value; }
    void Text(std::string_view name, std::string_view value) override { out_[std::string(name)] = value; }
    void Reference(std::string_view name, const Object* object) override {
        // A null reference is written as JSON null, so the field still shows up.
        out_[std::string(name)] = object ? nlohmann::json(ObjectPath(*object)) : nlohmann::json(nullptr);
    }

private:
    nlohmann::json& out_;
};

}  // namespace

nlohmann::json ComponentFields(const Component& component) {
    nlohmann::json fields = nlohmann::json::object();
    // Components without IDebugState give an empty object, not null.
    if (const auto* state = dynamic_cast<const IDebugState*>(&component)) {
        JsonStateWriter writer(fields);
        state->WriteDebugState(writer);
    }
    return fields;
}

}  // namespace engine
