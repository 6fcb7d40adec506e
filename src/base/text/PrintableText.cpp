/*
 * Walks foreign text one code point at a time through the UTF-8 codec and rebuilds it, turning
 * control codes into visible escapes. The public functions differ in whether line feeds survive
 * and whether the text is cut first.
 */
#include "base/text/PrintableText.hpp"

#include <fmt/format.h>

#include "base/text/Utf8.hpp"

namespace base {

namespace {

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

std::string Escaped(std::string_view text, bool keepLines) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8::WellFormedLength(text, i);
        // Only this byte is given up, so a valid sequence right after it is still recognised.
        if (length == 0) {
            Utf8::Append(out, Utf8::kReplacement);
            ++i;
            continue;
        }
        std::size_t at = i;
        const char32_t c = Utf8::DecodeAt(text, at);
        if (!IsControl(c) || (keepLines && c == '\n')) {
            out.append(text.substr(i, length));
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x80) {
            out += fmt::format("\\x{:02X}", static_cast<unsigned>(c));
        } else {
            out += fmt::format("\\u{:04X}", static_cast<unsigned>(c));
        }
        i += length;
    }
    return out;
}

}  // namespace

std::string Printable(std::string_view text) { return Escaped(text, false); }
std::string PrintableKeepingLines(std::string_view text) { return Escaped(text, true); }
// Cut before escaping: the limit counts source bytes, so 200 bytes of U+001B pass whole and print
// as 800 characters.
std::string LogText(std::string_view text) { return Printable(Utf8::Shorten(text, kLogTextBytes)); }

}  // namespace base
