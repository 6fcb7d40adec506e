#pragma once
// The texts of the socket client's traffic log. Session-link traffic carries the session token, a
// secret: its bodies are shown as a placeholder with their byte count, never as text.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Kestrane::Network {

// True for the request and response codes whose bodies carry a session token.
bool IsSecretRequest(int code);
bool IsSecretResponse(int code);

// "<redacted: N bytes>"
std::string RedactedBody(std::size_t size);

// "<color=aqua>[REQUEST] NAME</color>\nBODY"
std::string RequestLine(int code, std::span<const uint8_t> body);
// "<color=lime>[RESPONSE] NAME</color>\nSIZE: N"
std::string ResponseLine(int code, int32_t bodySize);
// "ResponseType: KIND\nJSON"
std::string ResponseTypeLine(std::string_view typeName, std::string_view json);

}  // namespace Kestrane::Network
