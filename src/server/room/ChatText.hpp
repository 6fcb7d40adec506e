#pragma once
// What a chat text must be to reach the room: not blank, valid UTF-8, no control characters,
// at most MAX_CHAT_BYTES.
#include <optional>
#include <string>
#include <string_view>

namespace yut::server {

inline constexpr std::size_t MAX_CHAT_BYTES = 1000;

// Why the text cannot be sent, or none when it can.
std::optional<std::string> ChatTextProblem(std::string_view text);

}  // namespace yut::server
