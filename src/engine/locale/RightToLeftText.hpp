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
#include <string>
#include <string_view>

namespace engine {

class RightToLeftText {
public:
    // UTF-8 in and out; line breaks ("\n") are kept and each line is converted on its own.
    // Invalid UTF-8 bytes become U+FFFD.
    static std::string DisplayForm(std::string_view utf8);
};

}  // namespace engine
