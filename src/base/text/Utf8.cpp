/*
 * Everything that reads text here rests on WellFormedLength, which decides whether a sequence
 * starts at an offset. Decoding, stepping, counting and cutting take their stride from it, so they
 * agree on where code points begin, malformed bytes included. Encoding goes the other way, through
 * Append. No state is kept between calls.
 */
#include "base/text/Utf8.hpp"

namespace base::Utf8 {

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::size_t WellFormedLength(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return 0;
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[offset + k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;  // a continuation byte, an overlong two-byte lead (C0, C1) or past U+10FFFF (F5..FF)
    }
    // Written as a subtraction, which cannot wrap because offset is below the size here. It also
    // keeps byte(k) inside the text in the loop below.
    if (length > text.size() - offset) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if (!IsContinuation(byte(k))) return 0;
        code = (code << 6) | (byte(k) & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    // The length picks the smallest value that needs that many bytes. E0 80 80 passes the bit
    // tests but gives 0, below 0x800, so it is refused; ED A0 80 gives the surrogate 0xD800 and is
    // refused too.
    if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

bool IsValid(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = WellFormedLength(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

char32_t DecodeAt(std::string_view text, std::size_t& offset) {
    const std::size_t length = WellFormedLength(text, offset);
    if (length == 0) {
        // Moving on even here lets the loop in Decode end on broken input.
        ++offset;
        return kReplacement;
    }
    const auto lead = static_cast<unsigned char>(text[offset]);
    // The lead keeps 7, 5, 4 or 3 bits for a sequence of 1, 2, 3 or 4 bytes.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    // Each continuation byte adds six bits: ED 95 9C starts as 0xD, becomes 0x355 and ends as
    // 0xD55C.
    for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[offset + k]) & 0x3F);
    offset += length;
    return code;
}

std::u32string Decode(std::string_view text) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is an upper bound.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) out.push_back(DecodeAt(text, i));
    return out;
}

void Append(std::string& out, char32_t cp) {
    // Replaced before the branches, so they see only encodable values; U+FFFD itself takes the
    // three-byte one.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Encode(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t cp : codePoints) Append(out, cp);
    return out;
}

std::size_t SequenceLength(std::string_view text, std::size_t offset) {
    // WellFormedLength gives 0 both at the end and for a malformed byte, so the end is told apart
    // first.
    if (offset >= text.size()) return 0;
    const std::size_t length = WellFormedLength(text, offset);
    return length == 0 ? 1 : length;
}

std::size_t Next(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return text.size();
    return offset + SequenceLength(text, offset);
}

std::size_t Previous(std::string_view text, std::size_t offset) {
    if (offset == 0) return 0;
    if (offset > text.size()) offset = text.size();
    // Every byte that is not a continuation byte starts a code point of the forward walk, so the
    // code point before `offset` starts at most three continuation bytes back, or is the last byte.
    std::size_t start = offset - 1;
    std::size_t back = 0;
    while (start > 0 && back < 3 && IsContinuation(static_cast<unsigned char>(text[start]))) {
        --start;
        ++back;
    }
    // The start found counts only if its sequence ends exactly at offset. For "a" and a stray 0x80
    // with offset 2, start is 0 but its length is 1, not 2, so the stray byte at 1 is the answer.
    return WellFormedLength(text, start) == offset - start ? start : offset - 1;
}

std::size_t Count(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i = Next(text, i)) ++count;
    return count;
}

std::size_t OffsetOf(std::string_view text, std::size_t codePoints) {
    std::size_t i = 0;
    for (std::size_t k = 0; k < codePoints && i < text.size(); ++k) i = Next(text, i);
    return i;
}

std::string Shorten(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    std::size_t cut = 0;
    // cut trails next and advances only when a whole code point fits: for sequences of 1, 3 and 1
    // bytes and a limit of 3, next goes from 1 to 4 and cut stays at 1.
    for (std::size_t next = Next(text, 0); next > cut && next <= maxBytes; next = Next(text, next)) cut = next;
    std::string shown(text.substr(0, cut));
    // The mark comes on top of the limit, so the result can be longer than maxBytes.
    shown += "\u2026";
    return shown;
}

}  // namespace base::Utf8
