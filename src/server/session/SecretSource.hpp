#pragma once
// Where the token secret comes from: a file named on the command line, else the
// YUT_TOKEN_SECRET environment variable. Without either the server and `yut token` refuse to run.
#include <optional>
#include <string>

namespace yut::server {

struct SecretLoad {
    std::string secret;  // Empty when loading failed.
    std::string error;   // What went wrong, for the user; never holds the secret.
    bool ok() const { return !secret.empty(); }
};

// One trailing line break (LF or CRLF) of a secret file is not part of the secret.
SecretLoad LoadSecret(const std::optional<std::string>& secretFile);

}  // namespace yut::server
