#pragma once
// Where the token secret comes from: a file named on the command line, else the
// YUT_TOKEN_SECRET environment variable. Without either the server and `yut token` refuse to run.
#include <cstddef>
#include <optional>
#include <string>

namespace yut::server {

struct SecretLoad {
    std::string secret;  // Empty when loading failed.
    std::string error;   // What went wrong, for the user; never holds the secret.
    bool ok() const { return !secret.empty(); }
};

inline constexpr std::size_t kMinSecretBytes = 32;

// One trailing line break (LF or CRLF) of a secret file is not part of the secret. A secret of
// fewer than kMinSecretBytes bytes is refused.
SecretLoad LoadSecret(const std::optional<std::string>& secretFile);

}  // namespace yut::server
