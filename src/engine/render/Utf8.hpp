#pragma once
// UTF-8 to code points and back, for text layout. Malformed bytes decode as U+FFFD, one per byte,
// so a broken string still lays out and shows where it is broken.
#include <string>
#include <string_view>

namespace engine {

std::u32string DecodeUtf8(std::string_view utf8);
void AppendUtf8(std::string& out, char32_t codePoint);
std::string EncodeUtf8(std::u32string_view codePoints);

}  // namespace engine
