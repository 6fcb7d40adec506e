/*
 * Splits text into paragraphs at '\n', gives every glyph a font, gathers glyphs into unbreakable
 * units, fills lines with those and turns the lines into positioned runs. LayOutText makes a fresh
 * Layouter for a single Run, because lines, metrics and missing code points pile up in its
 * members. The order of steps matters: fonts are chosen first, then the metrics of the fonts in
 * use are merged, and Finish needs both those metrics and the broken lines.
 */
#include "engine/render/TextLayout.hpp"

#include <algorithm>
#include <cmath>

#include "base/text/Utf8.hpp"

namespace engine {

namespace {

constexpr char32_t kEllipsis = 0x2026;

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0; }

// Characters that belong to no script: they take the font of the text around them when it has them.
bool IsNeutral(char32_t c) {
    // ASCII digits count as neutral too, so the "3" in a Korean sentence stays in the Korean font
    // if that has the digit.
    if (c < 0x80) return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
    return (c >= 0xA0 && c <= 0xBF) || (c >= 0x2000 && c <= 0x206F) || c == 0x3000;
}

// Hangul syllables (from 0xAC00) lie outside these ranges, so Korean breaks after spaces like
// Latin words, not between syllables.
bool IsCjk(char32_t c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x3001 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Closing punctuation and marks that must not begin a line.
bool NoBreakBefore(char32_t c) {
    static constexpr char32_t kClosing[] = {',',    '.',    '!',    '?',    ':',    ';',    ')',    ']',
                                            '}',    0x3001, 0x3002, 0x300D, 0x300F, 0x3011, 0xFF09, 0xFF0C,
                                            0xFF0E, 0xFF01, 0xFF1F, 0x30FC, 0x3063, 0x30C3, 0x2026};
    return std::find(std::begin(kClosing), std::end(kClosing), c) != std::end(kClosing);
}

// Letters of the right-to-left scripts, in their base and presentation forms.
bool IsRightToLeft(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// ASCII digits, spaces and ASCII punctuation count for neither direction, so a number cannot tip
// the vote in ReadsRightToLeft.
bool IsStrongLeftToRight(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c < 0x0590) || IsCjk(c) ||
           (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF);
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x200B || c == 0xFEFF; }

struct Glyph {
    char32_t cp;
    int font;
};

// A piece that cannot be broken: a word with its trailing spaces, or one CJK character.
struct Unit {
    // For "Yut" and two spaces starting at glyph 0: begin 0, contentEnd 3, end 5.
    std::size_t begin, end;  // glyph range, spaces included
    std::size_t contentEnd;  // end without the trailing spaces
};

class Layouter {
public:
    // Keeps references only, so the style and the fonts must outlive the Layouter.
    Layouter(const TextStyle& style, FontMeasure& fonts) : style_(style), fonts_(fonts) {}

    TextLayout Run(std::string_view utf8) {
        const std::u32string text = base::Utf8::Decode(utf8);
        std::vector<bool> used(static_cast<std::size_t>(std::max(1, fonts_.fontCount())), false);
        // Font 0 counts even if no glyph uses it, so a text of nothing but line breaks still has a
        // line height. The vector has at least one entry for this reason.
        used[0] = true;
        std::vector<std::vector<Glyph>> paragraphs(1);
        int current = -1;
        for (char32_t cp : text) {
            if (cp == '\n') {
                paragraphs.emplace_back();
                // A new paragraph has no neighbour to follow: its leading spaces and punctuation
                // go by font priority, not by the end of the line above.
                current = -1;
                continue;
            }
            if (cp == '\r' || IsControl(cp)) continue;
            const int font = FontFor(cp, current);
            used[static_cast<std::size_t>(font)] = true;
            current = font;
            paragraphs.back().push_back({cp, font});
        }
        // The largest ascent, descent and line skip of the fonts in use hold for the whole text,
        // so its lines are evenly spaced even where only one of them mixes fonts.
        for (std::size_t f = 0; f < used.size(); ++f) {
            if (!used[f]) continue;
            const FontLineMetrics m = fonts_.Metrics(static_cast<int>(f));
            ascent_ = std::max(ascent_, m.ascent);
            descent_ = std::max(descent_, m.descent);
            lineSkip_ = std::max(lineSkip_, m.lineSkip);
        }
        // A spacing of zero or less counts as 1, which keeps lines from falling on top of each
        // other.
        lineSkip_ *= style_.lineSpacing > 0 ? style_.lineSpacing : 1.0f;

        for (const auto& glyphs : paragraphs) BreakParagraph(glyphs);
        // An empty text is still one empty paragraph and so one line; dropping it gives line count
        // 0 and height 0.
        if (text.empty()) lines_.clear();
        return Finish();
    }

private:
    struct Line {
        std::vector<Glyph> glyphs;  // trailing spaces dropped
    };

    int FontFor(char32_t cp, int current) {
        // The CJK face sets "…" at mid-height, as CJK type does; the last face (Latin and Arabic)
        // sets it on the baseline, where these texts want it in every language.
        if (cp == kEllipsis) {
            // Searches from the last font back; if none has the ellipsis, the ordinary search
            // below takes over.
            for (int f = fonts_.fontCount() - 1; f >= 0; --f) {
                if (fonts_.Provides(f, cp)) return f;
            }
        }
        if (current >= 0 && (IsNeutral(cp) || IsSpace(cp)) && fonts_.Provides(current, cp)) return current;
        for (int f = 0; f < fonts_.fontCount(); ++f) {
            if (fonts_.Provides(f, cp)) return f;
        }
        // Each missing code point is listed once, and spaces are not listed. The glyph is still
        // kept, in the surrounding font or font 0, so it takes up room in the line.
        if (!IsSpace(cp) && std::find(result_.missing.begin(), result_.missing.end(), cp) == result_.missing.end()) {
            result_.missing.push_back(cp);
        }
        return current >= 0 ? current : 0;
    }

    // Measures glyphs [begin, end) by handing each stretch of one font to Advance as a single
    // string, the same way Finish measures its runs. An empty range is 0 wide.
    float Width(const std::vector<Glyph>& glyphs, std::size_t begin, std::size_t end) {
        float width = 0;
        std::string piece;
        for (std::size_t i = begin; i < end;) {
            const int font = glyphs[i].font;
            piece.clear();
            for (; i < end && glyphs[i].font == font; ++i) base::Utf8::Append(piece, glyphs[i].cp);
            width += fonts_.Advance(font, piece);
        }
        return width;
    }

    std::vector<Unit> Units(const std::vector<Glyph>& g) const {
        std::vector<Unit> units;
        std::size_t i = 0;
        while (i < g.size()) {
            // Each pass takes at least one glyph, be it a CJK character, a word or a space, so the
            // loop ends. Spaces at the start of a paragraph become a unit with no content.
            const std::size_t begin = i;
            if (IsCjk(g[i].cp)) {
                ++i;
            } else {
                while (i < g.size() && !IsSpace(g[i].cp) && !IsCjk(g[i].cp)) ++i;
            }
            // Punctuation that must not start a line sticks to what precedes it.
            while (i < g.size() && NoBreakBefore(g[i].cp)) ++i;
            // The content ends here, closing punctuation included; the spaces after it belong to
            // the unit but need not fit within the wrap width.
            const std::size_t contentEnd = i;
            while (i < g.size() && IsSpace(g[i].cp)) ++i;
            units.push_back({begin, i, contentEnd});
        }
        return units;
    }

    // A paragraph of mostly right-to-left letters arrives in display order, so it begins at its
    // right end: its lines are filled from the right, the top line taking the last units.
    static bool ReadsRightToLeft(const std::vector<Glyph>& g) {
        int rtl = 0;
        int ltr = 0;
        for (const Glyph& glyph : g) {
            if (IsRightToLeft(glyph.cp))
                ++rtl;
            else if (IsStrongLeftToRight(glyph.cp))
                ++ltr;
        }
        // A tie, or a paragraph without letters, reads left to right.
        return rtl > ltr;
    }

    void BreakRightToLeft(const std::vector<Glyph>& g, const std::vector<Unit>& units) {
        const float wrap = style_.wrapWidth;
        Line line;
        float lineWidth = 0;  // without the spaces at the line's right end
        for (auto u = units.rbegin(); u != units.rend(); ++u) {
            // Units are taken from last to first. With wrap 100 and three words of 40, each
            // followed by a space of 5, the last word counts 40, the middle one brings the line to
            // 85, and the first would make 130, so it goes to the next line down.
            const float content = Width(g, u->begin, u->contentEnd);
            const float whole = u->end > u->contentEnd ? Width(g, u->begin, u->end) : content;
            const bool empty = line.glyphs.empty();
            if (!empty && lineWidth + whole > wrap) {
                lines_.push_back(std::move(line));
                line = Line{};
            }
            // The first unit placed is the line's right end, where Finish drops trailing spaces,
            // so only its content counts. The spaces of later units separate words and count in
            // full.
            lineWidth = line.glyphs.empty() ? content : lineWidth + whole;
            // Glyphs are already in display order, so each earlier unit goes in front of those
            // placed before it.
            line.glyphs.insert(line.glyphs.begin(), g.begin() + static_cast<std::ptrdiff_t>(u->begin),
                               g.begin() + static_cast<std::ptrdiff_t>(u->end));
        }
        lines_.push_back(std::move(line));
    }

    void BreakParagraph(const std::vector<Glyph>& g) {
        const float wrap = style_.wrapWidth;
        // Without wrapping the paragraph stays on one line, so the direction makes no difference.
        if (wrap > 0 && ReadsRightToLeft(g)) {
            BreakRightToLeft(g, Units(g));
            return;
        }
        Line line;
        float lineEnd = 0;  // width of the line so far, trailing spaces included
        const auto flush = [&] {
            // The line is reset after the move because the lambda goes on using the same variable,
            // whose moved-from content is not to be relied on.
            lines_.push_back(std::move(line));
            line = Line{};
            lineEnd = 0;
        };
        for (const Unit& u : Units(g)) {
            const float content = Width(g, u.begin, u.contentEnd);
            const float whole = u.end > u.contentEnd ? Width(g, u.begin, u.end) : content;
            // Only the content has to fit; trailing spaces may hang over. With wrap 100 and 60
            // used, a word of 40 with a space of 5 still fits, and the 105 this leaves sends the
            // next word to a new line.
            if (wrap > 0 && !line.glyphs.empty() && lineEnd + content > wrap) flush();
            if (wrap > 0 && line.glyphs.empty() && content > wrap) {
                // Too wide for any line: break it between characters.
                for (std::size_t i = u.begin; i < u.contentEnd; ++i) {
                    const float w = Width(g, i, i + 1);
                    // The first character of a line is taken even if it alone is wider than the
                    // wrap width; otherwise the loop would add endless empty lines or lose it.
                    if (!line.glyphs.empty() && lineEnd + w > wrap) flush();
                    line.glyphs.push_back(g[i]);
                    lineEnd += w;
                }
                for (std::size_t i = u.contentEnd; i < u.end; ++i) line.glyphs.push_back(g[i]);
                // Adds the width of the trailing spaces, so the next unit can continue on the line
                // that holds the rest of the broken word.
                lineEnd += whole - content;
                continue;
            }
            line.glyphs.insert(line.glyphs.end(), g.begin() + static_cast<std::ptrdiff_t>(u.begin),
                               g.begin() + static_cast<std::ptrdiff_t>(u.end));
            lineEnd += whole;
        }
        // Runs for an empty paragraph too, which is how a blank line between two '\n' keeps its
        // height.
        flush();
    }

    TextLayout Finish() {
        struct Placed {
            std::size_t firstRun;
            float width;
        };
        std::vector<Placed> placed;
        float widest = 0;
        for (std::size_t l = 0; l < lines_.size(); ++l) {
            auto& glyphs = lines_[l].glyphs;
            while (!glyphs.empty() && IsSpace(glyphs.back().cp)) glyphs.pop_back();
            // With ascent 20, descent 5 and line skip 30, three lines have baselines 20, 50 and
            // 80, and the height below comes to 2 * 30 + 20 + 5 = 85.
            const float baseline = ascent_ + static_cast<float>(l) * lineSkip_;
            float x = 0;
            const std::size_t first = result_.runs.size();
            for (std::size_t i = 0; i < glyphs.size();) {
                TextRun run;
                run.font = glyphs[i].font;
                for (; i < glyphs.size() && glyphs[i].font == run.font; ++i) base::Utf8::Append(run.text, glyphs[i].cp);
                run.x = x;
                run.baseline = baseline;
                run.width = fonts_.Advance(run.font, run.text);
                x += run.width;
                result_.runs.push_back(std::move(run));
            }
            // Offsets have to wait for a second pass, since without a wrap width the box is as
            // wide as the widest line, known only after this loop.
            placed.push_back({first, x});
            widest = std::max(widest, x);
        }
        const float boxWidth = style_.wrapWidth > 0 ? style_.wrapWidth : widest;
        const float share = style_.alignment == TextAlignment::Center  ? 0.5f
                            : style_.alignment == TextAlignment::Right ? 1.0f
                                                                       : 0.0f;
        for (std::size_t l = 0; l < placed.size(); ++l) {
            // A line's runs end where the next line's begin; an empty line shares its first run
            // index with the next one and moves nothing.
            const std::size_t end = l + 1 < placed.size() ? placed[l + 1].firstRun : result_.runs.size();
            // Centring a line of 120 in a box of 200 moves it by 80 * 0.5 = 40. A line wider than
            // the box stays at 0 instead of starting left of it.
            const float offset = std::max(0.0f, (boxWidth - placed[l].width) * share);
            for (std::size_t r = placed[l].firstRun; r < end; ++r) result_.runs[r].x += offset;
        }
        result_.lineCount = static_cast<int>(lines_.size());
        // An overlong line widens the result beyond the wrap width, so the box still covers it.
        result_.width = std::ceil(std::max(boxWidth, widest));
        result_.height =
            lines_.empty() ? 0 : std::ceil(static_cast<float>(lines_.size() - 1) * lineSkip_ + ascent_ + descent_);
        result_.ascent = ascent_;
        // A member is not moved on return by itself; the explicit move saves copying the runs and
        // leaves the Layouter spent.
        return std::move(result_);
    }

    const TextStyle& style_;
    FontMeasure& fonts_;
    TextLayout result_;
    std::vector<Line> lines_;
    float ascent_ = 0;
    float descent_ = 0;
    float lineSkip_ = 0;
};

}  // namespace

TextLayout LayOutText(std::string_view utf8, const TextStyle& style, FontMeasure& fonts) {
    return Layouter(style, fonts).Run(utf8);
}

}  // namespace engine
