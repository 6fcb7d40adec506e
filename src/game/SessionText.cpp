/*
 * Turns a block of text into a filled SessionText or a message saying why it can't. Parse cuts the
 * text with SplitLines, reads the two switches through ParseBoolean and only then copies the
 * strings, so a failure hands back no partly filled value. The split lines are views into the
 * caller's text, which must outlive them.
 */
#include "game/SessionText.hpp"

#include <fmt/format.h>

namespace yut {

namespace {

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Only text is folded, and only A to Z; word must already be lower case, or an equal text would
// not match.
bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != word[i]) return false;
    }
    return true;
}

}  // namespace

std::vector<std::string_view> SessionText::SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (;;) {
        const auto feed = text.find('\n');
        // With no feed left, substr takes the whole rest. "a\n" gives "a" and then an empty line,
        // so the list always holds at least one entry.
        lines.push_back(text.substr(0, feed));
        if (feed == std::string_view::npos) return lines;
        text.remove_prefix(feed + 1);
    }
}

std::optional<bool> SessionText::ParseBoolean(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
    if (EqualsIgnoringCase(text, "true")) return true;
    if (EqualsIgnoringCase(text, "false")) return false;
    return std::nullopt;
}

SessionTextParse SessionText::Parse(std::string_view text) {
    const auto lines = SplitLines(text);
    // Five lines with a feed after the fifth count as six and pass, with an empty port.
    if (lines.size() < kLineCount) {
        return {
            std::nullopt,
            fmt::format("the session text has {} line{}; it needs {} (token, host, music switch, sound-effects switch, "
                        "language, port), separated by line feeds",
                        lines.size(), lines.size() == 1 ? "" : "s", kLineCount),
            0};
    }
    const auto music = ParseBoolean(lines[2]);
    if (!music)
        return {std::nullopt, "line 3 of the session text (music switch) is not boolean text (True or False)", 3};
    const auto sound = ParseBoolean(lines[3]);
    if (!sound)
        return {std::nullopt, "line 4 of the session text (sound-effects switch) is not boolean text (True or False)",
                4};

    SessionText parsed;
    parsed.token = std::string(lines[0]);
    parsed.host = std::string(lines[1]);
    parsed.music = *music;
    parsed.soundEffects = *sound;
    parsed.language = std::string(lines[4]);
    parsed.port = std::string(lines[5]);
    return {std::move(parsed), {}, 0};
}

}  // namespace yut
