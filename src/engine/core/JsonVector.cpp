/*
 * Turns a JSON number, array or hex colour string into a vec4, giving nullopt for any other shape.
 * count is written only on success, so the caller's variable keeps its old value after a failure.
 */
#include "engine/core/JsonVector.hpp"

#include <cctype>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

std::optional<glm::vec4> ReadHexColor(const std::string& text) {
    // '#' plus three or four pairs of hex digits.
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    // Starting from ones leaves alpha opaque when the text has only three pairs.
    glm::vec4 color(1.0f);
    for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        // Checked before std::stoi, which would throw on "zz" and quietly read "1z" as 1.
        if (!std::isxdigit(static_cast<unsigned char>(text[i])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 1]))) {
            return std::nullopt;
        }
        // "33" is 51, giving 0.2.
        color[static_cast<int>(c)] = static_cast<float>(std::stoi(text.substr(i, 2), nullptr, 16)) / 255.0f;
    }
    return color;
}

}  // namespace

std::optional<glm::vec4> ReadJsonVector(const nlohmann::json& value, int* count) {
    if (value.is_number()) {
        if (count) *count = 1;
        return glm::vec4(value.get<float>(), 0, 0, 0);
    }
    if (value.is_string()) {
        auto color = ReadHexColor(value.get<std::string>());
        if (color && count) *count = 4;
        return color;
    }
    if (!value.is_array() || value.empty() || value.size() > 4) return std::nullopt;
    glm::vec4 v(0.0f);
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) return std::nullopt;
        v[static_cast<int>(i)] = value[i].get<float>();
    }
    if (count) *count = static_cast<int>(value.size());
    return v;
}

}  // namespace engine
