/*
 * Exercises the path from claims to token text and back: Issue writes the claims as lines, encodes
 * them and appends a signature after a dot, and Verify takes that text apart and yields claims or
 * an error. The payload lines are a version, a kind letter, the user id, the expiry, the nonce and
 * the name. Most tests use Issue to build their tokens, while SignedPayload signs text that Issue
 * would refuse to write. The base64url codec under both halves is tested at the end.
 */
#include "server/session/Base64Url.hpp"
#include "server/session/TokenSigner.hpp"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace yut::server {
namespace {

// Verify receives the time as an argument, so a fixed moment makes the expiry tests exact and
// independent of the clock.
constexpr int64_t NOW = 1'700'000'000;

// Any payload under a valid signature, signed as the server signs: HMAC-SHA256 of the encoded text.
std::string SignedPayload(const std::string& secret, const std::string& payload) {
    const std::string encoded = Base64UrlEncode(payload);
    // SHA-256 yields 32 bytes, so HMAC can write straight into this buffer.
    std::vector<uint8_t> mac(32);
    unsigned int length = 0;
    HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
         reinterpret_cast<const unsigned char*>(encoded.data()), encoded.size(), mac.data(), &length);
    return encoded + "." + Base64UrlEncode(mac);
}

// Leaves kind and nonce at their defaults, which make a session token; resume tests set both
// themselves.
TokenClaims Claims(int64_t userId, std::string name, int64_t expiresAt) {
    TokenClaims claims;
    claims.userId = userId;
    claims.name = std::move(name);
    claims.expiresAt = expiresAt;
    return claims;
}

TEST(TokenSignerTest, IssuedTokenVerifiesWithItsClaims) {
    TokenSigner signer("a secret of the server");
    // The name contains a dot, the character that separates payload and signature, as well as
    // non-ASCII text. Encoding the payload is what keeps such a name from splitting the token.
    const auto token = signer.Issue(Claims(42, "미나 :.|\\ x", NOW + 60));
    const auto check = signer.Verify(token, NOW);
    ASSERT_TRUE(check.ok());
    EXPECT_EQ(check.claims.userId, 42);
    EXPECT_EQ(check.claims.name, "미나 :.|\\ x");
    EXPECT_EQ(check.claims.expiresAt, NOW + 60);
    EXPECT_EQ(check.claims.kind, TokenKind::Session);
    EXPECT_EQ(token.find_first_of(" \n\r\t"), std::string::npos) << "a token is one plain line";
}

TEST(TokenSignerTest, ResumeTokenKeepsItsKindAndNonce) {
    TokenSigner signer("s");
    auto claims = Claims(7, "ko", NOW + 1);
    claims.kind = TokenKind::Resume;
    claims.nonce = TokenSigner::NewNonce();
    const auto check = signer.Verify(signer.Issue(claims), NOW);
    ASSERT_TRUE(check.ok());
    EXPECT_EQ(check.claims.kind, TokenKind::Resume);
    EXPECT_EQ(check.claims.nonce, claims.nonce);
    EXPECT_EQ(claims.nonce.size(), 32u);
    EXPECT_NE(TokenSigner::NewNonce(), claims.nonce);
}

// The expiry is exclusive: a token that expires at NOW is accepted at NOW - 1 and refused at NOW
// itself.
TEST(TokenSignerTest, ExpiresAtItsExpiry) {
    TokenSigner signer("s");
    const auto token = signer.Issue(Claims(1, "a", NOW));
    EXPECT_TRUE(signer.Verify(token, NOW - 1).ok());
    EXPECT_EQ(signer.Verify(token, NOW).error, TokenError::Expired);
}

TEST(TokenSignerTest, RefusesEveryAlteredOrForeignToken) {
    TokenSigner signer("the right secret");
    const auto token = signer.Issue(Claims(5, "bo", NOW + 60));
    // Everything from this position on is the separator and the signature, which lets the cases
    // below recombine the parts.
    const auto dot = token.find('.');
    const auto forged = TokenSigner("another secret").Issue(Claims(5, "bo", NOW + 60));
    // The payload of another user under the original signature.
    const auto swapped =
        Base64UrlEncode(std::string("v1\ns\n6\n") + std::to_string(NOW + 60) + "\n\nbo") + token.substr(dot);
    std::string flipped = token;
    // Changes the third signature character to one that surely differs. The last character would
    // not do: it carries leftover bits, so altering it could make the text malformed instead of
    // merely wrong.
    flipped[dot + 3] = flipped[dot + 3] == 'A' ? 'B' : 'A';

    struct Case {
        const char* name;
        std::string token;
        TokenError error;
    };
    // BadSignature is for tokens that can be taken apart but do not match, Malformed for those
    // that cannot. A 32-byte signature takes 43 characters without padding, so cutting 4 leaves
    // 39, too few for 32 bytes, and counts as malformed.
    const Case cases[] = {
        {"signed with another secret", forged, TokenError::BadSignature},
        {"payload swapped", swapped, TokenError::BadSignature},
        {"signature altered", flipped, TokenError::BadSignature},
        {"signature cut short", token.substr(0, token.size() - 4), TokenError::Malformed},
        {"no signature", token.substr(0, dot), TokenError::Malformed},
        {"empty", "", TokenError::Malformed},
        {"two dots", token + ".x", TokenError::Malformed},
        {"not base64", "a$b.c$d", TokenError::Malformed},
        {"far too long", std::string(5000, 'a') + "." + token.substr(dot + 1), TokenError::Malformed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(signer.Verify(c.token, NOW).error, c.error);
    }
}

// A name has 1 to 64 characters here, and control characters are out. Issue applies the rule
// itself and throws, so a bad name is never signed.
TEST(TokenSignerTest, NamesMustBePrintableAndShort) {
    EXPECT_TRUE(TokenSigner::IsValidName("x"));
    EXPECT_TRUE(TokenSigner::IsValidName(std::string(64, 'n')));
    EXPECT_FALSE(TokenSigner::IsValidName(""));
    EXPECT_FALSE(TokenSigner::IsValidName(std::string(65, 'n')));
    EXPECT_FALSE(TokenSigner::IsValidName("line\nbreak"));
    EXPECT_THROW(TokenSigner("s").Issue(Claims(1, "tab\there", NOW)), std::invalid_argument);
    EXPECT_THROW(TokenSigner(""), std::invalid_argument);
}

// Line breaks separate the payload's fields. Written as is, this nonce would end at "ab", and
// "mallory" would be read as the start of the name.
TEST(TokenSignerTest, RefusesANonceThatCouldShiftTheFieldsAfterIt) {
    auto claims = Claims(7, "ko", NOW + 1);
    claims.kind = TokenKind::Resume;
    claims.nonce = "ab\nmallory";
    EXPECT_THROW(TokenSigner("s").Issue(claims), std::invalid_argument);
}

// What Issue refuses to write, Verify refuses to read, even under a valid signature.
TEST(TokenSignerTest, RefusesASignedPayloadWhoseNonceIsNotLowerCaseHex) {
    const std::string secret = "s";
    const TokenSigner signer(secret);
    const std::string head = "v1\nr\n7\n" + std::to_string(NOW + 60) + "\n";
    // The valid nonce comes first to show that the handmade payload is otherwise accepted, so the
    // refusals below are due to the nonce alone. It also shows that a nonce need not have the 32
    // characters NewNonce produces.
    EXPECT_TRUE(signer.Verify(SignedPayload(secret, head + "0a1b\nko"), NOW).ok());
    for (const char* nonce : {"XYZ", "0A1B", "0a 1b", "0a\t"}) {
        SCOPED_TRACE(nonce);
        EXPECT_EQ(signer.Verify(SignedPayload(secret, head + nonce + "\nko"), NOW).error, TokenError::Malformed);
    }
}

// Each pass checks the current bytes before adding one, so lengths 0 to 69 are covered, with every
// remainder modulo 3 and thus every form of the final group.
TEST(Base64UrlTest, RoundTripsEveryLengthAndRefusesNonCanonicalText) {
    std::vector<uint8_t> bytes;
    for (int n = 0; n < 70; ++n) {
        const auto text = Base64UrlEncode(bytes);
        EXPECT_EQ(Base64UrlDecode(text), bytes) << n;
        // The cast wraps the value at 256 to vary the bytes: n = 7 gives 270, stored as 14.
        bytes.push_back(static_cast<uint8_t>(n * 37 + 11));
    }
    EXPECT_FALSE(Base64UrlDecode("A"));     // No length leaves one character over.
    EXPECT_FALSE(Base64UrlDecode("AB=="));  // No padding in this alphabet.
    EXPECT_FALSE(Base64UrlDecode("AB"));    // Leftover bits set: "AA" is the one encoding of 0x00.
    EXPECT_EQ(Base64UrlDecode("AA"), std::vector<uint8_t>{0});
}

}  // namespace
}  // namespace yut::server
