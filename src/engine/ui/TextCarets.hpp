#pragma once
// The carets of one line of text as it is drawn. Offsets are bytes of the line as typed; x runs
// from the drawn line's left end, in the units `width` measures in.
//
// A line in display form (one with a right-to-left letter, or one its text shows converted) is
// drawn as RightToLeftText::MapLine lays it out: the paragraph reads right to left, Latin words
// and digits inside it left to right. A caret after a letter stands at the letter's trailing edge
// in the letter's own direction (the left edge of an Arabic letter, the right edge of a digit); the
// caret before the first letter at that letter's leading edge. Any other line is drawn as typed,
// left to right.
//
//   engine::TextCarets carets("سلام 42", true, [&](std::string_view s) { return Width(s); });
//   carets.drawn();             // what the text shows: "42 " and the joined word
//   carets.OffsetAt(tapX);      // the offset a tap at tapX puts the caret at
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TextCarets {
public:
    using Width = std::function<float(std::string_view utf8)>;

    TextCarets(std::string_view line, bool displayForm, const Width& width);

    // Whether a line has a letter of a right-to-left script.
    static bool HasRightToLeftLetter(std::string_view line);

    const std::string& drawn() const { return drawn_; }
    float width() const { return width_; }

    // The caret's x before the byte `offset` (a code point boundary; past the end: the end).
    float CaretX(std::size_t offset) const;
    // The offset whose caret a point at x is in front of: the letter under x, before or after it
    // by the half of it x is in (in the letter's own direction); beyond the line's end in its
    // reading direction the line's end, beyond its start the start.
    std::size_t OffsetAt(float x) const;

private:
    // One letter as typed, and the part of the line that draws it.
    struct Cell {
        std::size_t offset = 0;  // its first byte
        std::size_t end = 0;     // the byte after it
        float left = 0;
        float right = 0;
        bool rightToLeft = false;
        float leading() const { return rightToLeft ? right : left; }
        float trailing() const { return rightToLeft ? left : right; }
    };

    std::string drawn_;
    float width_ = 0;
    bool rightToLeft_ = false;  // the paragraph's direction
    std::vector<Cell> cells_;   // in typed order
};

}  // namespace engine
