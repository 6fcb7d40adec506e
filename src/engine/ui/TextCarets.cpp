#include "engine/ui/TextCarets.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/text/Utf8.hpp"
#include "engine/locale/RightToLeftText.hpp"

namespace engine {

bool TextCarets::HasRightToLeftLetter(std::string_view line) {
    for (std::size_t at = 0; at < line.size();) {
        const char32_t c = base::Utf8::DecodeAt(line, at);
        if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC)) return true;
    }
    return false;
}

namespace {

bool EndsInSpace(std::string_view text) {
    if (text.empty()) return false;
    std::size_t at = base::Utf8::Previous(text, text.size());
    const char32_t c = base::Utf8::DecodeAt(text, at);
    return c == U' ' || c == U'\t' || c == 0x00A0 || c == 0x3000;
}

}  // namespace

TextCarets::TextCarets(std::string_view line, bool displayForm, const Width& width) {
    // A renderer leaves the spaces at a line's end out of its width: a mark after them keeps
    // them, and the mark's own width (that of a second one) comes off again.
    const auto widthOf = [&](const std::string& text) {
        if (!EndsInSpace(text)) return width(text);
        const float marked = width(text + "|");
        return marked - (width(text + "||") - marked);
    };
    RightToLeftText::Line map;
    if (displayForm) {
        map = RightToLeftText::MapLine(base::Utf8::Decode(line));
        rightToLeft_ = true;
    } else {
        map.shown = base::Utf8::Decode(line);
        for (std::size_t i = 0; i < map.shown.size(); ++i) map.glyphOf.push_back(i);
        map.rightToLeft.assign(map.shown.size(), false);
    }
    // Each glyph spans from the width of what is drawn before it to the width with it.
    std::vector<float> edges{0.0f};
    for (const char32_t glyph : map.shown) {
        base::Utf8::Append(drawn_, glyph);
        edges.push_back(widthOf(drawn_));
    }
    width_ = edges.back();
    // The letters one glyph draws (a ligature's two) share it out in their reading order.
    std::vector<int> sharing(map.shown.size(), 0);
    for (const std::size_t glyph : map.glyphOf) ++sharing[glyph];
    std::vector<int> placed(map.shown.size(), 0);
    std::size_t offset = 0;
    for (std::size_t i = 0; i < map.glyphOf.size(); ++i) {
        Cell cell;
        cell.offset = offset;
        offset = base::Utf8::Next(line, offset);
        cell.end = offset;
        cell.rightToLeft = map.rightToLeft[i];
        const std::size_t glyph = map.glyphOf[i];
        const float share = (edges[glyph + 1] - edges[glyph]) / static_cast<float>(sharing[glyph]);
        const int before = placed[glyph]++;
        if (cell.rightToLeft) {
            cell.right = edges[glyph + 1] - share * static_cast<float>(before);
            cell.left = cell.right - share;
        } else {
            cell.left = edges[glyph] + share * static_cast<float>(before);
            cell.right = cell.left + share;
        }
        cells_.push_back(cell);
    }
}

float TextCarets::CaretX(std::size_t offset) const {
    if (cells_.empty()) return 0;
    if (offset == 0) return cells_.front().leading();
    for (const Cell& cell : cells_) {
        if (cell.end >= offset) return cell.trailing();
    }
    return cells_.back().trailing();
}

std::size_t TextCarets::OffsetAt(float x) const {
    if (cells_.empty()) return 0;
    const std::size_t end = cells_.back().end;
    if (x >= width_) return rightToLeft_ ? 0 : end;
    if (x <= 0) return rightToLeft_ ? end : 0;
    // The letter under x, or the nearest one where nothing is drawn.
    const Cell* under = &cells_.front();
    float nearest = std::numeric_limits<float>::infinity();
    for (const Cell& cell : cells_) {
        const float distance = x < cell.left ? cell.left - x : (x >= cell.right ? x - cell.right : 0.0f);
        if (distance < nearest) {
            nearest = distance;
            under = &cell;
        }
    }
    const bool inFirstHalf = std::abs(x - under->leading()) <= std::abs(x - under->trailing());
    return inFirstHalf ? under->offset : under->end;
}

}  // namespace engine
