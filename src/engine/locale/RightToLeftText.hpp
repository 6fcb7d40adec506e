#pragma once
// The display form of right-to-left text for a renderer that lays glyphs out left to right:
// Arabic letters joined into their contextual presentation forms (initial, medial, final,
// isolated, and the lam-alef ligatures) and each line put in visual order by the bidirectional
// algorithm, with the paragraph running right to left. Digits and Latin runs keep their own
// order inside it, and a signed number its sign in front ("+20", not "20+"); mirrored brackets
// are mirrored. Built on GNU FriBidi.
//
//   std::string shown = engine::RightToLeftText::DisplayForm("مرحبا Ali");   // "Ali ابحرم", joined
//
// Applying it twice does not give the original back: convert what was assigned, not what is shown.
//
// A text field keeps its caret in the letters as typed while it shows their display form; the
// line's map says where each typed letter is drawn:
//
//   const auto line = engine::RightToLeftText::MapLine(U"سلام 42");
//   line.shown;          // U"42 " + meem, lam-alef, seen: the digits at the left, read left to right
//   line.glyphOf[5];     // 0: the "4" is drawn first from the left
//   line.glyphOf[1] == line.glyphOf[2];   // lam and alef share their ligature
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class RightToLeftText {
public:
    // One line's display form and, for each code point of the line in typed order, the index in
    // `shown` of the glyph that draws it (the two letters of a ligature share one) and whether it
    // reads right to left there.
    struct Line {
        std::u32string shown;
        std::vector<std::size_t> glyphOf;
        std::vector<bool> rightToLeft;
    };

    // UTF-8 in and out; line breaks ("\n") are kept and each line is converted on its own.
    // Invalid UTF-8 bytes become U+FFFD.
    static std::string DisplayForm(std::string_view utf8);
    // One line (no "\n"), as DisplayForm converts it.
    static Line MapLine(std::u32string_view line);
};

}  // namespace engine
