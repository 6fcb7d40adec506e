/*
 * Judges a chat text by walking it one UTF-8 sequence at a time. ChatTextProblem checks the size
 * first, which bounds the walk, then lets SequenceLength set each step and returns at the first
 * problem found.
 */
#include "server/room/ChatText.hpp"

namespace yut::server {
namespace {

// Length of the UTF-8 sequence starting at text[i], or 0 when it is not a valid one
// (overlong forms, surrogates and values past U+10FFFF are refused).
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    uint32_t code = 0;
    if (lead < 0x80) return 1;
    // C0 and C1 could only begin overlong forms of ASCII, so two-byte leads start at C2.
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
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

}  // namespace

std::optional<std::string> ChatTextProblem(std::string_view text) {
    if (text.size() > MAX_CHAT_BYTES) {
        return "longer than " + std::to_string(MAX_CHAT_BYTES) + " bytes";
    }
    bool blank = true;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = SequenceLength(text, i);
        if (length == 0) return "not valid UTF-8 at byte " + std::to_string(i);
        const auto c = static_cast<unsigned char>(text[i]);
        if (length == 1 && (c < 0x20 || c == 0x7F)) return "control character at byte " + std::to_string(i);
        // Only the ASCII space counts as blank; one multi-byte character makes the text non-blank.
        if (length > 1 || c != ' ') blank = false;
        i += length;
    }
    if (blank) return std::string("empty or only spaces");
    return std::nullopt;
}

}  // namespace yut::server
