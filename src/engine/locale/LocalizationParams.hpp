#pragma once
// A holder of translation parameters for the localized texts on its object and below it (a
// countdown box naming the starting player, for instance).
//
//   params->SetParameterValue("param1", member.userName);   // the texts below re-translate now
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"
#include "engine/locale/LocalizationParameter.hpp"

namespace engine {

class LocalizationParams : public Component {
public:
    LocalizationParameters parameters;

    // Sets (or adds) the parameter; with `localize` the localized texts on this object and its
    // descendants, active or not, translate again at once.
    void SetParameterValue(const std::string& name, const std::string& value, bool localize = true);
    std::optional<std::string> GetParameterValue(std::string_view name) const;
};

}  // namespace engine
