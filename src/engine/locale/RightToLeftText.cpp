#include "engine/locale/RightToLeftText.hpp"

#include <fribidi.h>

#include <algorithm>
#include <vector>

#include "base/text/Utf8.hpp"

namespace engine {

namespace {

// What FriBidi leaves in the place of the second letter of a ligature.
constexpr char32_t kLigatureFill = FRIBIDI_CHAR_FILL;

// A strong left-to-right character that takes no room.
constexpr char32_t kLeftToRightMark = 0x200E;

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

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
// `origin` gets, for each code point out, the index in `line` it came from (none for a mark).
std::vector<FriBidiChar> MarkSignedNumbers(std::u32string_view line, std::vector<std::size_t>& origin) {
    std::vector<FriBidiChar> out;
    out.reserve(line.size());
    origin.clear();
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (IsSign(line[i]) && i + 1 < line.size() && IsEuropeanDigit(line[i + 1]) &&
            (i == 0 || !JoinsWord(line[i - 1]))) {
            out.push_back(kLeftToRightMark);
            origin.push_back(kNone);
        }
        out.push_back(line[i]);
        origin.push_back(i);
    }
    return out;
}

}  // namespace

RightToLeftText::Line RightToLeftText::MapLine(std::u32string_view line) {
    Line mapped;
    const auto unchanged = [&] {
        mapped.shown = std::u32string(line);
        mapped.glyphOf.resize(line.size());
        for (std::size_t i = 0; i < line.size(); ++i) mapped.glyphOf[i] = i;
        mapped.rightToLeft.assign(line.size(), false);
        return mapped;
    };
    if (line.empty()) return mapped;
    std::vector<std::size_t> origin;
    std::vector<FriBidiChar> logical = MarkSignedNumbers(line, origin);
    const auto length = static_cast<FriBidiStrIndex>(logical.size());
    std::vector<FriBidiChar> visual(logical.size());
    std::vector<FriBidiStrIndex> toVisual(logical.size());
    std::vector<FriBidiLevel> levels(logical.size());
    FriBidiParType base = FRIBIDI_PAR_RTL;
    if (fribidi_log2vis(logical.data(), length, &base, visual.data(), toVisual.data(), nullptr, levels.data()) == 0)
        return unchanged();
    // The fill of a ligature and the marks take no room: drop them and count the glyphs left.
    const auto dropped = [&](std::size_t v) { return visual[v] == kLigatureFill || visual[v] == kLeftToRightMark; };
    std::vector<std::size_t> glyphAt(visual.size(), kNone);
    for (std::size_t v = 0; v < visual.size(); ++v) {
        if (dropped(v)) continue;
        glyphAt[v] = mapped.shown.size();
        mapped.shown.push_back(static_cast<char32_t>(visual[v]));
    }
    mapped.glyphOf.assign(line.size(), kNone);
    mapped.rightToLeft.assign(line.size(), false);
    for (std::size_t l = 0; l < logical.size(); ++l) {
        if (origin[l] == kNone) continue;
        mapped.glyphOf[origin[l]] = glyphAt[static_cast<std::size_t>(toVisual[l])];
        mapped.rightToLeft[origin[l]] = FRIBIDI_LEVEL_IS_RTL(levels[l]);
    }
    // A letter taken into a ligature is drawn by its partner, the letter next to it as typed.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (mapped.glyphOf[i] != kNone) continue;
        if (i + 1 < line.size() && mapped.glyphOf[i + 1] != kNone) {
            mapped.glyphOf[i] = mapped.glyphOf[i + 1];
        } else if (i > 0) {
            mapped.glyphOf[i] = mapped.glyphOf[i - 1];
        }
    }
    if (std::find(mapped.glyphOf.begin(), mapped.glyphOf.end(), kNone) != mapped.glyphOf.end()) return unchanged();
    return mapped;
}

namespace {

std::u32string DisplayLine(std::u32string_view line) { return RightToLeftText::MapLine(line).shown; }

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
