#pragma once
// Reading the vector-like values an editor writes into scene files: a number, a list of up to four
// numbers, or a colour as "#RRGGBB" / "#RRGGBBAA".
//
//   int count = 0;
//   auto v = ReadJsonVector(fields["to"], &count);   // 1.5 -> (1.5, 0, 0, 0), count 1
//                                                    // [1, 2] -> (1, 2, 0, 0), count 2
//                                                    // "#FF000080" -> (1, 0, 0, 0.502), count 4
//   if (!v) problems.push_back("to: expected a number, a list of numbers or a colour");
#include <optional>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

std::optional<glm::vec4> ReadJsonVector(const nlohmann::json& value, int* count = nullptr);

}  // namespace engine
