#pragma once
// Text that another party chose (a name, a chat line, an action's fields), made safe to print on a
// terminal or to write to a log: control codes cannot move the cursor, ring, erase or start a line
// of their own, and bytes that are not UTF-8 cannot confuse what reads the output.
//
//   std::cout << base::Printable(line) << '\n';             // one line, whatever `line` held
//   Log::Warning("ignored: '{}'", base::LogText(fields));    // also cut to kLogTextBytes
//
// Control codes (U+0000-U+001F, U+007F, U+0080-U+009F) become escapes ("\n", "\r", "\t", "\x1B",
// "\u0085"); each malformed byte becomes U+FFFD. Everything else is kept as it was.
#include <cstddef>
#include <string>
#include <string_view>

namespace base {

inline constexpr std::size_t kLogTextBytes = 200;

// The text with its control codes escaped and its malformed bytes replaced.
std::string Printable(std::string_view text);
// The same, but line feeds are kept (a log entry that is laid out over several lines on purpose).
std::string PrintableKeepingLines(std::string_view text);
// A foreign text for a log line: its first kLogTextBytes bytes (cut at a code point, with "…"),
// printable.
std::string LogText(std::string_view text);

}  // namespace base
