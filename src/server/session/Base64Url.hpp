#pragma once
// URL-safe base64 without padding, the alphabet tokens are written in so that they stay one
// plain text line.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace yut::server {

std::string Base64UrlEncode(std::span<const uint8_t> bytes);
std::string Base64UrlEncode(std::string_view text);
// None when the text holds a character outside the alphabet or has an impossible length.
std::optional<std::vector<uint8_t>> Base64UrlDecode(std::string_view text);

}  // namespace yut::server
