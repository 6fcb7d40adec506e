#pragma once
// Session tokens: the user id, the user name and an expiry, signed with HMAC-SHA256 under the
// server's secret, written as one text line `<payload>.<signature>` (both URL-safe base64).
//
//   TokenSigner signer(secret);
//   std::string token = signer.Issue({.userId = 7, .name = "mina", .expiresAt = now + 3600});
//   TokenCheck check = signer.Verify(token, now);   // check.ok(), check.claims.userId == 7
//
// A resume token is the same kind of line with `kind` Resume and a random nonce; it stands for
// one held seat and is honoured only while the server still holds that seat.
#include <cstdint>
#include <string>
#include <string_view>

namespace yut::server {

enum class TokenKind { Session, Resume };

struct TokenClaims {
    int64_t userId = 0;
    std::string name;
    int64_t expiresAt = 0;  // Unix seconds.
    TokenKind kind = TokenKind::Session;
    std::string nonce;  // Resume tokens only.
};

enum class TokenError { None, Malformed, BadSignature, Expired };

struct TokenCheck {
    TokenError error = TokenError::Malformed;
    TokenClaims claims;
    bool ok() const { return error == TokenError::None; }
};

// Text of an error for logs ("bad signature"); never the token itself.
std::string_view ToString(TokenError error);

class TokenSigner {
public:
    // Tokens longer than this are refused unread.
    static constexpr std::size_t MAX_TOKEN_LENGTH = 2048;
    static constexpr std::size_t MAX_NAME_LENGTH = 64;

    explicit TokenSigner(std::string secret);

    // Throws std::invalid_argument for a name that is empty, too long or holds control characters,
    // and for a nonce that is not lower-case hex.
    std::string Issue(const TokenClaims& claims) const;
    TokenCheck Verify(std::string_view token, int64_t now) const;

    // A fresh random nonce for resume tokens (hex of 16 random bytes).
    static std::string NewNonce();
    static bool IsValidName(std::string_view name);

private:
    std::string secret_;
};

// Current Unix time in seconds.
int64_t UnixNow();

}  // namespace yut::server
