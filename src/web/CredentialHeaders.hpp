#pragma once
// Header values that carry credentials (authorization, cookies, API keys, tokens) are never written
// to the log as they are: log lines show the header's name with its value redacted.
#include <string>
#include <string_view>

namespace Kestrane::Network {

inline constexpr std::string_view kRedacted = "[redacted]";

bool IsCredentialHeader(std::string_view name);

// The value as a log line may show it: `value` itself, or kRedacted for a non-empty credential.
std::string LoggedHeaderValue(std::string_view name, std::string_view value);

}  // namespace Kestrane::Network
