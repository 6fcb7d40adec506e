/*
 * Formats log entries as plain strings; nothing here writes them out, and only RequestLine handles
 * a raw body and tests its code for secrecy.
 */
#include "network/TrafficLog.hpp"

#include <fmt/format.h>

#include "wire/Codes.hpp"

namespace Kestrane::Network {

bool IsSecretRequest(int code) { return code == CodeValue(QuillmoorRequestCode::REQUEST_CODE_SESSION_LINK); }

bool IsSecretResponse(int code) {
    return code == CodeValue(QuillmoorResponseCode::RESPONSE_CODE_COMMON_SESSION_LINK_TOKEN);
}

std::string RedactedBody(std::size_t size) { return fmt::format("<redacted: {} bytes>", size); }

std::string RequestLine(int code, std::span<const uint8_t> body) {
    // The text is built from pointer and length, so the body needs no closing zero and zero bytes
    // inside it are kept. A session-link body of 40 bytes gives "<redacted: 40 bytes>".
    std::string text = IsSecretRequest(code) ? RedactedBody(body.size())
                                             : std::string(reinterpret_cast<const char*>(body.data()), body.size());
    return fmt::format("<color=aqua>[REQUEST] {}</color>\n{}", RequestCode::ToStringFromRequestCode(code), text);
}

std::string ResponseLine(int code, int32_t bodySize) {
    return fmt::format("<color=lime>[RESPONSE] {0}</color>\nSIZE: {1}", ResponseCode::ToStringFromResponseCode(code),
                       bodySize);
}

std::string ResponseTypeLine(std::string_view typeName, std::string_view json) {
    return fmt::format("ResponseType: {0}\n{1}", typeName, json);
}

}  // namespace Kestrane::Network
