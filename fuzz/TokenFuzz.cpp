// Session tokens under a fixed secret. An even mode byte hands the rest to Verify as a token a
// client sent: whatever passes the signature check must be exactly the token Issue writes for the
// claims read from it, i.e. a token this signer signed. An odd mode byte makes the rest a payload
// that the target signs itself with the same secret, so that the fuzzer reaches the payload
// reading behind the signature: a signed payload never fails the signature check, and accepted
// claims issue a token that verifies to the same claims. The base64 alphabet round-trips both ways.
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "FuzzCheck.hpp"
#include "FuzzInput.hpp"
#include "server/session/Base64Url.hpp"
#include "server/session/TokenSigner.hpp"

namespace {

using namespace yut::server;
using yut::fuzz::Require;

constexpr std::string_view Secret = yut::fuzz::TokenSecret;
constexpr int64_t Now = 1'700'000'000;

const TokenSigner& Signer() {
    static const TokenSigner signer{std::string(Secret)};
    return signer;
}

// A token for any payload, signed the way the server signs: HMAC-SHA256 of the encoded payload.
std::string SignPayload(std::span<const uint8_t> payload) {
    const std::string encoded = Base64UrlEncode(payload);
    std::array<uint8_t, 32> mac{};
    unsigned int length = 0;
    HMAC(EVP_sha256(), Secret.data(), static_cast<int>(Secret.size()),
         reinterpret_cast<const unsigned char*>(encoded.data()), encoded.size(), mac.data(), &length);
    Require(length == mac.size(), "HMAC-SHA256 gave no 32-byte mac");
    return encoded + "." + Base64UrlEncode(mac);
}

bool SignatureHeld(const TokenCheck& check) {
    return check.error == TokenError::None || check.error == TokenError::Expired;
}

bool SameClaims(const TokenClaims& a, const TokenClaims& b) {
    return a.userId == b.userId && a.name == b.name && a.expiresAt == b.expiresAt && a.kind == b.kind &&
           a.nonce == b.nonce;
}

void CheckClaims(const TokenCheck& check) {
    Require(TokenSigner::IsValidName(check.claims.name), "a verified token carries an invalid name");
    Require((check.error == TokenError::Expired) == (Now >= check.claims.expiresAt), "expiry judged wrongly");
}

void CheckBase64(std::span<const uint8_t> bytes) {
    const auto decoded = Base64UrlDecode(Base64UrlEncode(bytes));
    Require(decoded && std::equal(decoded->begin(), decoded->end(), bytes.begin(), bytes.end()),
            "base64 decode(encode(bytes)) differs from the bytes");
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (const auto back = Base64UrlDecode(text)) {
        Require(Base64UrlEncode(*back) == text, "a base64 text decodes but is not the one encoding of its bytes");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool signHere = (data[0] & 1) != 0;
    const std::span<const uint8_t> rest(data + 1, size - 1);
    CheckBase64(rest);

    if (!signHere) {
        const std::string_view token(reinterpret_cast<const char*>(rest.data()), rest.size());
        const TokenCheck check = Signer().Verify(token, Now);
        if (SignatureHeld(check)) {
            CheckClaims(check);
            Require(Signer().Issue(check.claims) == token, "accepted a token this signer did not sign");
        }
        return 0;
    }

    const std::string token = SignPayload(rest);
    const TokenCheck check = Signer().Verify(token, Now);
    if (token.size() > TokenSigner::MAX_TOKEN_LENGTH) {
        Require(check.error == TokenError::Malformed, "an overlong token was read");
        return 0;
    }
    Require(check.error != TokenError::BadSignature, "a correctly signed token failed its signature");
    if (SignatureHeld(check)) {
        CheckClaims(check);
        const TokenCheck again = Signer().Verify(Signer().Issue(check.claims), Now);
        Require(again.error == check.error && SameClaims(again.claims, check.claims),
                "re-issued claims verify differently");
    }
    return 0;
}
