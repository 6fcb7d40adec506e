/*
 * Writes and checks signed one-line tokens. Issue joins the claims with line feeds, encodes them
 * and appends an HMAC-SHA256 of the encoded text; Verify goes the other way and checks the MAC
 * before it decodes any claim. Both apply the same name and nonce rules, which keep line feeds out
 * of those two fields, so the split in Verify gives back the fields Issue joined. The secret is
 * set once in the constructor and just read afterwards.
 */
#include "server/session/TokenSigner.hpp"

#include "server/session/Base64Url.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <array>
#include <charconv>
#include <chrono>
#include <stdexcept>
#include <vector>

namespace yut::server {
namespace {

constexpr std::string_view kVersion = "v1";
using Mac = std::array<uint8_t, 32>;

// HMAC-SHA256 yields exactly 32 bytes, which fills Mac, so the length HMAC reports is not needed.
Mac Sign(const std::string& secret, std::string_view data) {
    Mac mac{};
    unsigned int length = 0;
    HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(), mac.data(), &length);
    return mac;
}

// The whole text must be one number. from_chars stops quietly at the first character it can't use,
// so "12x" parses as 12 but fails the check on end; an overflowing value fails through ec.
bool ParseInt(std::string_view text, int64_t& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

// Splits off the text up to the next '\n'; false when there is none.
bool NextField(std::string_view& rest, std::string_view& field) {
    const auto pos = rest.find('\n');
    if (pos == std::string_view::npos) return false;
    field = rest.substr(0, pos);
    rest.remove_prefix(pos + 1);
    return true;
}

// Issue writes nothing else; Verify holds signed payloads to the same rule.
bool IsHexNonce(std::string_view nonce) {
    return nonce.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

}  // namespace

std::string_view ToString(TokenError error) {
    switch (error) {
        case TokenError::None: return "ok";
        case TokenError::Malformed: return "malformed token";
        case TokenError::BadSignature: return "bad signature";
        case TokenError::Expired: return "token expired";
    }
    return "unknown";
}

TokenSigner::TokenSigner(std::string secret) : secret_(std::move(secret)) {
    // HMAC would work with an empty key too, and then anyone could compute a matching signature,
    // so no signer can exist without a secret.
    if (secret_.empty()) throw std::invalid_argument("token secret is empty");
}

bool TokenSigner::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > MAX_NAME_LENGTH) return false;
    // The bytes are read as unsigned because plain char may be signed: UTF-8 bytes from 0x80 up
    // would then be negative and be refused as control characters. The length limit counts bytes,
    // not letters.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

std::string TokenSigner::Issue(const TokenClaims& claims) const {
    if (!IsValidName(claims.name)) {
        throw std::invalid_argument("a user name must be 1 to 64 bytes without control characters");
    }
    // The nonce sits between line-feed separators: anything but hex could shift the fields after it.
    if (!IsHexNonce(claims.nonce)) {
        throw std::invalid_argument("a token nonce must be lower-case hex");
    }
    // Fields are separated by line feeds; the name comes last and may hold anything printable.
    std::string payload;
    payload += kVersion;
    payload += '\n';
    payload += claims.kind == TokenKind::Resume ? 'r' : 's';
    payload += '\n';
    payload += std::to_string(claims.userId);
    payload += '\n';
    payload += std::to_string(claims.expiresAt);
    payload += '\n';
    payload += claims.nonce;
    payload += '\n';
    payload += claims.name;
    const std::string encoded = Base64UrlEncode(payload);
    // The MAC covers the encoded text, not the raw payload, so Verify can check it on the token as
    // received. Changing this side alone would make every new token fail.
    const Mac mac = Sign(secret_, encoded);
    return encoded + "." + Base64UrlEncode(mac);
}

TokenCheck TokenSigner::Verify(std::string_view token, int64_t now) const {
    TokenCheck check;
    // Each early return hands back the default error, Malformed, until a later step sets another
    // one.
    if (token.empty() || token.size() > MAX_TOKEN_LENGTH) return check;
    const auto dot = token.find('.');
    // Exactly one dot is allowed. The URL-safe base64 alphabet has none, so the dot can only be
    // the separator.
    if (dot == std::string_view::npos || token.find('.', dot + 1) != std::string_view::npos) return check;
    const std::string_view encoded = token.substr(0, dot);
    const auto signature = Base64UrlDecode(token.substr(dot + 1));
    // The size must be checked before the comparison below, which reads 32 bytes from the decoded
    // signature.
    if (!signature || signature->size() != Mac{}.size()) return check;

    const Mac expected = Sign(secret_, encoded);
    // CRYPTO_memcmp takes the same time wherever the bytes differ, so timing does not show how
    // much of a guessed signature was right.
    if (CRYPTO_memcmp(expected.data(), signature->data(), expected.size()) != 0) {
        check.error = TokenError::BadSignature;
        return check;
    }

    // The signature holds, so what follows was written by Issue; still parse it defensively.
    const auto payloadBytes = Base64UrlDecode(encoded);
    if (!payloadBytes) return check;
    const std::string payload(payloadBytes->begin(), payloadBytes->end());
    std::string_view rest = payload;
    std::string_view version, kind, userId, expiresAt, nonce;
    // Five fields are cut off at line feeds and what remains in rest is the name. A surplus line
    // feed would land in the name, where IsValidName refuses it.
    if (!NextField(rest, version) || !NextField(rest, kind) || !NextField(rest, userId) ||
        !NextField(rest, expiresAt) || !NextField(rest, nonce)) {
        return check;
    }
    if (version != kVersion || (kind != "s" && kind != "r")) return check;
    // The numbers are parsed straight into the claims, so a Malformed result can carry some filled
    // fields; read claims only after looking at the error.
    if (!ParseInt(userId, check.claims.userId) || !ParseInt(expiresAt, check.claims.expiresAt)) return check;
    if (!IsValidName(rest) || !IsHexNonce(nonce)) return check;
    check.claims.kind = kind == "r" ? TokenKind::Resume : TokenKind::Session;
    check.claims.nonce = std::string(nonce);
    check.claims.name = std::string(rest);
    // The expiry second itself is already too late: with expiresAt 100, now 99 passes and now 100
    // is Expired. An expired token still returns its full claims.
    check.error = now >= check.claims.expiresAt ? TokenError::Expired : TokenError::None;
    return check;
}

std::string TokenSigner::NewNonce() {
    std::array<uint8_t, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("the system's random source failed");
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        // High half first, then low half: byte 0xA7 becomes "a7", so 16 bytes give 32 characters.
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

int64_t UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace yut::server
