/*
 * Stores named values and pushes changes outward: setting one makes the LocalizedText components
 * on the object and its descendants translate again, and they in turn look for the nearest holder
 * to read the values.
 */
#include "engine/locale/LocalizationParams.hpp"

#include "engine/core/Object.hpp"
#include "engine/locale/LocalizedText.hpp"
#include "engine/scene/ComponentRegistry.hpp"

namespace engine {

void LocalizationParams::SetParameterValue(const std::string& name, const std::string& value, bool localize) {
    bool found = false;
    // The search runs on after a match, so duplicate names in the list all get the new value.
    for (auto& p : parameters) {
        if (p.name == name) {
            p.value = value;
            found = true;
        }
    }
    if (!found) parameters.push_back({name, value});
    if (!localize) return;
    for (auto* text : gameObject().GetComponentsInChildren<LocalizedText>(true)) text->OnLocalize();
}

std::optional<std::string> LocalizationParams::GetParameterValue(std::string_view name) const {
    for (const auto& p : parameters) {
        if (p.name == name) return p.value;
    }
    return std::nullopt;
}

}  // namespace engine

YUT_COMPONENT(engine::LocalizationParams, parameters);
