#pragma once
// Stepping through UTF-8 text by code point (carets, character limits, layout stand-ins). Offsets
// are byte offsets; a malformed byte counts as one code point of its own.
#include <cstddef>
#include <string_view>

namespace engine::Utf8 {

// Bytes of the code point that starts at `offset` (1 for a stray continuation byte).
std::size_t SequenceLength(std::string_view text, std::size_t offset);
// The offset after the code point at `offset` (the text's size at the end).
std::size_t Next(std::string_view text, std::size_t offset);
// The offset of the code point before `offset` (0 at the start).
std::size_t Previous(std::string_view text, std::size_t offset);
std::size_t Count(std::string_view text);
// The byte offset of the `codePoints`-th code point (the text's size past the end).
std::size_t OffsetOf(std::string_view text, std::size_t codePoints);

}  // namespace engine::Utf8
