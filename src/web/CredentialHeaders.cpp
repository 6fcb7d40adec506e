/*
 * Decides by header name alone whether a value may appear in a log line. The match is a
 * case-insensitive substring search, so it errs towards redacting: X-Keyboard contains "key" and
 * is redacted too.
 */
#include "web/CredentialHeaders.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace Kestrane::Network {

bool IsCredentialHeader(std::string_view name) {
    std::string lower(name);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 0x7F can be.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // "auth" covers Authorization, Proxy-Authorization and X-Auth-*; "key" covers X-Api-Key and kin.
    static constexpr std::array<std::string_view, 7> kMarks{"auth",   "cookie",   "key",    "token",
                                                            "secret", "password", "session"};
    return std::any_of(kMarks.begin(), kMarks.end(),
                       [&](std::string_view mark) { return lower.find(mark) != std::string::npos; });
}

std::string LoggedHeaderValue(std::string_view name, std::string_view value) {
    if (!value.empty() && IsCredentialHeader(name)) return std::string(kRedacted);
    return std::string(value);
}

}  // namespace Kestrane::Network
