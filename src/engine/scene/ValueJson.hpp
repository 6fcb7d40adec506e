#pragma once
// Reading and writing Values as JSON text, and converting them to the JSON library's own type for
// code that builds larger documents (the inspector). Members keep their order both ways.
//
//   std::string error;
//   std::optional<Value> scene = ParseJson(text, &error);   // error: "line 3, column 7: ..."
//   std::string text = WriteJson(*scene);                     // two-space indent, short lists inline
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Value.hpp"

namespace engine {

std::optional<Value> ParseJson(std::string_view text, std::string* error = nullptr);
// Lists of plain values up to a modest length stay on one line, so vectors and colours read as
// [0, 1, 0]. Numbers that JSON cannot hold (infinities, NaN) are written as null.
std::string WriteJson(const Value& value);

nlohmann::ordered_json ToJson(const Value& value);
Value FromJson(const nlohmann::ordered_json& json);

}  // namespace engine
