#pragma once
// The one UTF-8 codec of the tree. A sequence is well formed as the Unicode standard defines it:
// the shortest form of a scalar value (no overlong forms, no surrogates, nothing past U+10FFFF).
// Anything else is malformed one byte at a time: decoding gives U+FFFD for each such byte and the
// stepping functions count it as one code point, so a broken string still lays out, and carets and
// limits still move through it, in linear time.
//
//   base::Utf8::WellFormedLength("\xED\x95\x9C", 0);   // 3 ("한")
//   base::Utf8::Decode("a\xFF");                        // U"a\uFFFD"
//   text.resize(base::Utf8::OffsetOf(text, 20));        // the first 20 code points
//
// Offsets are byte offsets.
#include <cstddef>
#include <string>
#include <string_view>

namespace base::Utf8 {

inline constexpr char32_t kReplacement = U'\uFFFD';

// Bytes of the well-formed sequence that starts at `offset`, or 0 when none does there (a stray
// continuation byte, a lead byte that cannot start one, a sequence cut short or not the shortest
// form of a scalar value). 0 at or past the end.
std::size_t WellFormedLength(std::string_view text, std::size_t offset);
// True when the whole text is well formed.
bool IsValid(std::string_view text);

// The code point at `offset` (U+FFFD for a malformed byte), moving `offset` past it.
char32_t DecodeAt(std::string_view text, std::size_t& offset);
std::u32string Decode(std::string_view text);
// Appends the code point's bytes; a surrogate or a value past U+10FFFF is written as U+FFFD.
void Append(std::string& out, char32_t codePoint);
std::string Encode(std::u32string_view codePoints);

// Bytes of the code point that starts at `offset`: its sequence, or 1 for a malformed byte (0 at the end).
std::size_t SequenceLength(std::string_view text, std::size_t offset);
// The offset after the code point at `offset` (the text's size at the end).
std::size_t Next(std::string_view text, std::size_t offset);
// The offset of the code point before `offset` (0 at the start).
std::size_t Previous(std::string_view text, std::size_t offset);
std::size_t Count(std::string_view text);
// The byte offset of the `codePoints`-th code point (the text's size past the end).
std::size_t OffsetOf(std::string_view text, std::size_t codePoints);
// The text when it has at most `maxBytes` bytes; else its longest prefix of whole code points within
// `maxBytes`, followed by "…". Linear in `maxBytes`, whatever the text's length.
std::string Shorten(std::string_view text, std::size_t maxBytes);

}  // namespace base::Utf8
