/*
 * Renders a problem as one line, leaving out an empty object or field.
 */
#include "engine/scene/SceneProblem.hpp"

namespace engine {

std::string SceneProblem::ToString() const {
    std::string text = file.empty() ? "(scene)" : file;
    if (!object.empty()) text += ": " + object;
    if (!field.empty()) text += ": " + field;
    return text + ": " + message;
}

}  // namespace engine
