#include "engine/locale/RightToLeftText.hpp"

#include <fribidi.h>

#include <vector>

#include "base/text/Utf8.hpp"

namespace engine {

namespace {

// What FriBidi leaves in the place of the second letter of a ligature.
constexpr char32_t kLigatureFill = FRIBIDI_CHAR_FILL;

// A strong left-to-right character that takes no room.
constexpr char32_t kLeftToRightMark = 0x200E;

// Digits the bidirectional algorithm counts as European (Western and Persian forms); Arabic-Indic
// digits are numbers of the Arabic text and keep its order.
bool IsEuropeanDigit(char32_t c) { return (c >= U'0' && c <= U'9') || (c >= 0x06F0 && c <= 0x06F9); }
bool IsSign(char32_t c) { return c == U'+' || c == U'-' || c == 0x2212; }
// A digit or a Latin letter before a sign makes it an operator or a hyphen ("5-3", "A-1"), not a sign.
bool JoinsWord(char32_t c) {
    return IsEuropeanDigit(c) || (c >= 0x0660 && c <= 0x0669) || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
           (c >= 0x00C0 && c <= 0x024F && c != 0x00D7 && c != 0x00F7);
}

// The paragraph runs right to left, where the bidirectional algorithm would put the sign of "+20"
// after the digits ("20+"). A reader expects the sign first, so a left-to-right mark goes before
// each sign that starts a number (one not joined to a word before it): the sign and the digits
// after it then read left to right as one run, in Arabic text as next to Latin.
std::vector<FriBidiChar> MarkSignedNumbers(std::u32string_view line) {
    std::vector<FriBidiChar> out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (IsSign(line[i]) && i + 1 < line.size() && IsEuropeanDigit(line[i + 1]) &&
            (i == 0 || !JoinsWord(line[i - 1])))
            out.push_back(kLeftToRightMark);
        out.push_back(line[i]);
    }
    return out;
}

std::u32string DisplayLine(std::u32string_view line) {
    if (line.empty()) return {};
    std::vector<FriBidiChar> logical = MarkSignedNumbers(line);
    std::vector<FriBidiChar> visual(logical.size());
    FriBidiParType base = FRIBIDI_PAR_RTL;
    if (fribidi_log2vis(logical.data(), static_cast<FriBidiStrIndex>(logical.size()), &base, visual.data(), nullptr,
                        nullptr, nullptr) == 0) {
        return std::u32string(line);
    }
    std::u32string out;
    out.reserve(visual.size());
    for (FriBidiChar c : visual) {
        if (c != kLigatureFill && c != kLeftToRightMark) out.push_back(static_cast<char32_t>(c));
    }
    return out;
}

}  // namespace

std::string RightToLeftText::DisplayForm(std::string_view utf8) {
    const std::u32string text = base::Utf8::Decode(utf8);
    std::u32string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(U'\n', start);
        out += DisplayLine(
            std::u32string_view(text).substr(start, end == std::u32string::npos ? std::u32string::npos : end - start));
        if (end == std::u32string::npos) break;
        out.push_back(U'\n');
        start = end + 1;
    }
    return base::Utf8::Encode(out);
}

}  // namespace engine
