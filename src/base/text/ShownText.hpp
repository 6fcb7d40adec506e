#pragma once
// How much of a text that another party chose is laid out and drawn: a name or a chat line from a
// server may be any length (our own server caps them, another need not), and a megabyte laid out
// into one picture would take gigabytes. Cut at a code point, with "…" after the cut.
//
//   nicknameText->SetText(base::ShownText::Name(member.userName));
//   balloon->SetText(base::ShownText::Chat(chat.context));
#include <cstddef>
#include <string>
#include <string_view>

#include "base/text/Utf8.hpp"

namespace base::ShownText {

inline constexpr std::size_t kNameBytes = 64;
inline constexpr std::size_t kChatBytes = 1000;

inline std::string Name(std::string_view name) { return Utf8::Shorten(name, kNameBytes); }
inline std::string Chat(std::string_view line) { return Utf8::Shorten(line, kChatBytes); }

}  // namespace base::ShownText
