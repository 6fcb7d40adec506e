// `yut token`: print a session token the game server accepts, signed with the same secret.
#include "Commands.hpp"

#include "server/session/SecretSource.hpp"
#include "server/session/TokenSigner.hpp"

#include <iostream>
#include <optional>

namespace yut::app {

// Registers the `token` subcommand and leaves the work to a callback that runs during parsing,
// once the options are filled in. The callback checks the id, the name and the lifetime, then
// loads the secret, and stops at the first failure with a message on standard error and status 2.
// Only after that does it sign the claims and print the token, alone on standard output. The
// status travels back through `exitCode`, which is held by reference and so must outlive the
// parse.
void AddTokenCommand(CLI::App& root, int& exitCode) {
    auto* cmd = root.add_subcommand("token", "Print a session token for the game server");
    cmd->footer("Exit status: 0 the token was printed; 2 a bad option or no secret.");
    struct Options {
        int64_t userId = 0;
        std::string name;
        int64_t ttl = 3600;
        std::optional<std::string> secretFile;
    };
    // Parsing starts after this function has returned, while the parser still writes into these
    // fields. The callback's copy of the pointer keeps them alive until then; a local struct would
    // dangle.
    auto options = std::make_shared<Options>();
    cmd->add_option("--user-id", options->userId, "the user's account id (a positive number)")->required();
    cmd->add_option("--name", options->name, "the user's name (1 to 64 bytes, no control characters)")->required();
    cmd->add_option("--ttl", options->ttl, "seconds the token stays valid")->capture_default_str();
    cmd->add_option("--secret-file", options->secretFile,
                    "file holding the token secret (default: the YUT_TOKEN_SECRET environment variable)");
    cmd->callback([options, &exitCode] {
        if (options->userId <= 0) {
            std::cerr << "yut token: --user-id must be a positive number, not " << options->userId << "\n";
            exitCode = 2;
            return;
        }
        if (!server::TokenSigner::IsValidName(options->name)) {
            std::cerr << "yut token: --name '" << options->name
                      << "' must be 1 to 64 bytes without control characters\n";
            exitCode = 2;
            return;
        }
        if (options->ttl <= 0) {
            std::cerr << "yut token: --ttl must be a positive number of seconds, not " << options->ttl << "\n";
            exitCode = 2;
            return;
        }
        const auto secret = server::LoadSecret(options->secretFile);
        if (!secret.ok()) {
            std::cerr << "yut token: " << secret.error << "\n";
            exitCode = 2;
            return;
        }
        server::TokenClaims claims;
        claims.userId = options->userId;
        claims.name = options->name;
        // The option is a duration but the claim is a point in time: at clock 1000 the default
        // 3600 gives 4600.
        claims.expiresAt = server::UnixNow() + options->ttl;
        std::cout << server::TokenSigner(secret.secret).Issue(claims) << "\n";
        exitCode = 0;
    });
}

}  // namespace yut::app
