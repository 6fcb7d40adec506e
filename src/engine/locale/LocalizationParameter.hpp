#pragma once
// A named value that a translation takes: the term's text "{param1} starts!" with the parameter
// param1 = "Kim" reads "Kim starts!".
#include <string>
#include <vector>

#include "engine/scene/FieldsFwd.hpp"

namespace engine {

struct LocalizationParameter {
    std::string name;
    std::string value;
    friend bool operator==(const LocalizationParameter&, const LocalizationParameter&) = default;
};

using LocalizationParameters = std::vector<LocalizationParameter>;

}  // namespace engine

YUT_STRUCT_DECLARE(engine::LocalizationParameter);
