/*
 * Breaks text into lines by counting code points against a column width, and derives block sizes
 * from the result. Lines splits at newlines and passes each paragraph to Wrap when a wrap width is
 * set. Measure and Render both rely on Lines, so a block's size and its line count agree for the
 * same text and settings. Render also appends the call to a bounded queue before it measures.
 */
#include "engine/ui/RecordingTextRenderer.hpp"

#include <algorithm>

#include "base/text/Utf8.hpp"

namespace engine {

std::unique_ptr<ITextRenderer> ITextRenderer::CreateDefault() { return std::make_unique<RecordingTextRenderer>(); }

namespace {

// Greedy wrapping of one paragraph (no line breaks inside): words move to the next line whole,
// the spaces at a break are dropped, and a word wider than a line is cut where the line is full.
// Each byte is stepped over a bounded number of times, so a megabyte without a space wraps in
// linear time.
void Wrap(std::string_view paragraph, float maxColumns, std::vector<std::string>& lines) {
    // Fractions are cut off: width 95 at pixel size 20 is 9.5 columns, so 9 fit. The minimum of 1
    // keeps the cutting loop below moving, since with 0 it would remove nothing from the word and
    // never end.
    const std::size_t room = std::max<std::size_t>(1, static_cast<std::size_t>(maxColumns));
    std::string line;
    std::size_t columns = 0;
    std::size_t i = 0;
    while (i < paragraph.size()) {
        std::size_t wordStart = i;
        while (wordStart < paragraph.size() && paragraph[wordStart] == ' ') ++wordStart;
        std::size_t end = wordStart;
        while (end < paragraph.size() && paragraph[end] != ' ') ++end;
        const std::string_view spaces = paragraph.substr(i, wordStart - i);
        std::string_view word = paragraph.substr(wordStart, end - wordStart);
        i = end;
        std::size_t wordColumns = base::Utf8::Count(word);
        // With room 5, "ab cd ef" fills the line at 2 + 1 + 2 = 5; "ef" would make 8, so it starts
        // the next line without its space.
        if (columns + spaces.size() + wordColumns <= room) {
            line += spaces;
            line += word;
            columns += spaces.size() + wordColumns;
            continue;
        }
        // A long word at the start of a paragraph finds no open line, and the check avoids an
        // empty one before it.
        if (!line.empty()) lines.push_back(std::move(line));
        // With room 5 a word of 12 columns gives two full lines, and the last 2 columns stay open
        // for the words that follow.
        while (wordColumns > room) {
            const std::size_t cut = base::Utf8::OffsetOf(word, room);
            lines.emplace_back(word.substr(0, cut));
            word.remove_prefix(cut);
            wordColumns -= room;
        }
        line.assign(word);
        columns = wordColumns;
    }
    // The open line is added even when empty, so an empty paragraph still takes up one line.
    lines.push_back(std::move(line));
}

}  // namespace

std::vector<std::string> RecordingTextRenderer::Lines(std::string_view text, const TextSettings& settings) {
    std::vector<std::string> lines;
    const float maxColumns = settings.wrapWidth > 0 ? settings.wrapWidth / Advance(settings) : 1e9f;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        const std::string_view paragraph =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (settings.wrapWidth > 0) {
            Wrap(paragraph, maxColumns, lines);
        } else {
            lines.emplace_back(paragraph);
        }
        if (end == std::string_view::npos) break;
        // After a final newline, start equals the text's size, which find and substr accept, so
        // "a\n" gives "a" and an empty line.
        start = end + 1;
    }
    return lines;
}

glm::vec2 RecordingTextRenderer::Measure(std::string_view text, const TextSettings& settings) {
    const auto lines = Lines(text, settings);
    std::size_t widest = 0;
    // Counts code points, not bytes. At pixel size 20 and line spacing 1, "ab\nabcd" measures 4 ×
    // 10 = 40 wide and 2 × 20 = 40 high.
    for (const auto& line : lines) widest = std::max(widest, base::Utf8::Count(line));
    const float lineHeight = settings.pixelSize * settings.lineSpacing;
    return {static_cast<float>(widest) * Advance(settings), static_cast<float>(lines.size()) * lineHeight};
}

TextBlock RecordingTextRenderer::Render(std::string_view text, const TextSettings& settings) {
    renders.push_back({std::string(text), settings});
    if (renders.size() > kKept) renders.pop_front();
    TextBlock block;
    block.size = Measure(text, settings);
    block.lineCount = static_cast<int>(Lines(text, settings).size());
    return block;
}

}  // namespace engine
