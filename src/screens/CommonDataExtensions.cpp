/*
 * Stateless helpers that answer odd input with a plain value: Repeat gives an empty string for a
 * count below 1, and ToInt gives 0 for text it cannot convert.
 */
#include "screens/CommonDataExtensions.hpp"

#include <charconv>
#include <cstdint>
#include <limits>

#include "engine/core/Settings.hpp"

namespace Kestrane::Common::Extensions {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

void CommonDataExtensions::ClearStoredSettings() {
    engine::Settings::DeleteAll();
    engine::Settings::Save();
}

std::string CommonDataExtensions::Repeat(std::string_view text, int repeatCount) {
    std::string repeated;
    if (repeatCount <= 0) return repeated;
    repeated.reserve(text.size() * static_cast<std::size_t>(repeatCount));
    for (int i = 0; i < repeatCount; ++i) repeated.append(text);
    return repeated;
}

// Trims blanks, takes one sign, then parses the digits as an unsigned 64-bit magnitude, so that
// the int range can be checked before narrowing. A result of 0 can mean either the number 0 or a
// rejected text.
int CommonDataExtensions::ToInt(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Digits only from here: from_chars would take a second sign.
    if (text.empty() || text.front() < '0' || text.front() > '9') return 0;
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // The end check rejects trailing characters, as in "4x"; the error check catches digits too
    // large for 64 bits.
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    if (negative) {
        // The negative range reaches one further: 2147483648 is accepted after a minus sign and
        // rejected without one. Negating in 64 bits avoids overflowing int.
        if (magnitude > kMax + 1) return 0;
        return static_cast<int>(-static_cast<std::int64_t>(magnitude));
    }
    return magnitude > kMax ? 0 : static_cast<int>(magnitude);
}

}  // namespace Kestrane::Common::Extensions
