/*
 * Loads the token secret from the named file, or from the environment when no file is named. A
 * named file that fails ends the search with an error; the environment is not tried after it.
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
    // The LF goes first, which exposes the CR of a CRLF. Of two trailing LFs one stays in the
    // secret.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
}

}  // namespace

SecretLoad LoadSecret(const std::optional<std::string>& secretFile) {
    SecretLoad load;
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
    // A variable set to empty text counts as not set.
    if (const char* env = std::getenv("YUT_TOKEN_SECRET"); env && *env) {
        load.secret = env;
        return load;
    }
    load.error = "no token secret: pass --secret-file FILE or set YUT_TOKEN_SECRET";
    return load;
}

}  // namespace yut::server
