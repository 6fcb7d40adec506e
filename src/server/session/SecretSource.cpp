/*
 * Takes the token secret from one source and then measures it: LoadSecret passes what Read found
 * through Checked, so file and environment secrets meet the same length rule. A failure at either
 * stage comes back as an empty secret with a message in error, not as an exception.
 */
#include "server/session/SecretSource.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace yut::server {
namespace {

void TrimLineBreak(std::string& text) {
    // LF goes before CR, so "abc\r\n" loses both, while "abc\n\n" keeps one LF as part of the
    // secret.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
}

// A short secret can be guessed from the tokens it signs.
SecretLoad Checked(SecretLoad load, const std::string& source) {
    if (load.ok() && load.secret.size() < kMinSecretBytes) {
        load.error = source + " holds " + std::to_string(load.secret.size()) +
                     " bytes; a token secret needs at least " + std::to_string(kMinSecretBytes) +
                     " (make one with: head -c 32 /dev/urandom | base64)";
        load.secret.clear();
    }
    return load;
}

SecretLoad Read(const std::optional<std::string>& secretFile) {
    SecretLoad load;
    // A named file that fails ends the search here; the environment is not tried in its place.
    if (secretFile) {
        std::ifstream in(*secretFile, std::ios::binary);
        if (!in) {
            load.error = "cannot read the secret file '" + *secretFile + "': " + std::strerror(errno);
            return load;
        }
        std::ostringstream content;
        content << in.rdbuf();
        load.secret = content.str();
        TrimLineBreak(load.secret);
        if (load.secret.empty()) load.error = "the secret file '" + *secretFile + "' is empty";
        return load;
    }
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("YUT_TOKEN_SECRET"); env && *env) {
        load.secret = env;
        return load;
    }
    load.error = "no token secret: pass --secret-file FILE or set YUT_TOKEN_SECRET";
    return load;
}

}  // namespace

SecretLoad LoadSecret(const std::optional<std::string>& secretFile) {
    return Checked(Read(secretFile), secretFile ? "the secret file '" + *secretFile + "'" : "YUT_TOKEN_SECRET");
}

}  // namespace yut::server
