/*
 * Walks UTF-8 text in whole code points while counting in bytes. SequenceLength judges a sequence
 * by its lead byte and the bytes after it, and the other functions step with it, so they agree on
 * where code points begin, even in malformed text. Progress is at least one byte until the end, so
 * the loops finish.
 */
#include "engine/ui/Utf8.hpp"

namespace engine::Utf8 {

namespace {
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

std::size_t SequenceLength(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return 0;
    const auto lead = static_cast<unsigned char>(text[offset]);
    std::size_t length = 1;
    // Lead bytes from 0xF8 up fail this test and fall to the next branch, which gives them length
    // 1.
    if (lead >= 0xF0 && lead < 0xF8)
        length = 4;
    else if (lead >= 0xE0)
        length = lead < 0xF0 ? 3 : 1;
    else if (lead >= 0xC0)
        length = 2;
    // A sequence cut short counts byte by byte.
    for (std::size_t k = 1; k < length; ++k) {
        if (offset + k >= text.size() || !IsContinuation(static_cast<unsigned char>(text[offset + k]))) return 1;
    }
    return length;
}

std::size_t Next(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return text.size();
    return offset + SequenceLength(text, offset);
}

std::size_t Previous(std::string_view text, std::size_t offset) {
    if (offset == 0) return 0;
    if (offset > text.size()) offset = text.size();
    // Step back over continuation bytes, then check that the sequence there really ends here.
    std::size_t start = offset - 1;
    // A sequence has at most three continuation bytes, so looking further back is pointless.
    std::size_t back = 0;
    while (start > 0 && back < 3 && IsContinuation(static_cast<unsigned char>(text[start]))) {
        --start;
        ++back;
    }
    // For the bytes C3 A9 80 and offset 3, the search stops at 0, but the sequence there ends at
    // 2; the last byte is a stray, and 2 is returned.
    return Next(text, start) == offset ? start : offset - 1;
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

}  // namespace engine::Utf8
