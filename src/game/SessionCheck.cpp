#include "game/SessionCheck.hpp"

#include <algorithm>
#include <charconv>
#include <iterator>

#include <fmt/format.h>

#include "engine/locale/Localization.hpp"
#include "game/SessionText.hpp"

namespace yut {

namespace {

bool IsSpaceAroundPort(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The socket client accepts a decimal port with white space around it.
bool IsPort(std::string_view text) {
    while (!text.empty() && IsSpaceAroundPort(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpaceAroundPort(text.back())) text.remove_suffix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc{} && end == text.data() + text.size() && value >= 1 && value <= 65535;
}

const char* LineName(std::size_t index) {
    static const char* names[] = {"token", "host", "music switch", "sound-effects switch", "language", "port"};
    return index < std::size(names) ? names[index] : "extra line";
}

}  // namespace

SessionCheck CheckSessionText(const std::string& text) {
    SessionCheck check;
    // The module splits at line feeds only and keeps a carriage return in the line: a text saved
    // with CR LF ends would fail much later, as a host name that does not resolve or a language
    // that does not exist. Refuse it here, naming the first line that carries one.
    const auto lines = SessionText::SplitLines(text);
    // One line feed may end the last line; anything after it is no part of a session text.
    const bool endsWithFeed = lines.size() == SessionText::kLineCount + 1 && lines.back().empty();
    if (lines.size() > SessionText::kLineCount && !endsWithFeed) {
        check.error = fmt::format(
            "the session text has {} lines; it has six (token, host, music switch, "
            "sound-effects switch, language, port)",
            lines.size());
        return check;
    }
    // A NUL would cut the line short wherever it is read as a C string (a host name that resolves
    // to its prefix).
    for (std::size_t i = 0; i < std::min(lines.size(), SessionText::kLineCount); ++i) {
        if (lines[i].find('\0') != std::string_view::npos) {
            check.error = fmt::format("line {} of the session text ({}) holds a NUL byte", i + 1, LineName(i));
            return check;
        }
    }
    for (std::size_t i = 0; i < std::min(lines.size(), SessionText::kLineCount); ++i) {
        if (lines[i].find('\r') != std::string_view::npos) {
            check.error = fmt::format(
                "line {} of the session text ({}) holds a carriage return: the lines must be separated by line "
                "feeds only (LF, not CR LF), as the module keeps a carriage return as part of the line",
                i + 1, LineName(i));
            return check;
        }
    }
    const auto parsed = SessionText::Parse(text);
    if (!parsed.ok()) {
        check.error = parsed.error;
        return check;
    }
    const auto& session = *parsed.value;
    if (session.token.empty()) {
        check.error = "line 1 of the session text (token) is empty";
    } else if (session.host.empty()) {
        check.error = "line 2 of the session text (host) is empty";
    } else if (!IsPort(session.port)) {
        check.error = "line 6 of the session text (port) is not a port number 1-65535";
    }
    if (!check.error.empty()) return check;

    if (engine::Localization::FindByCode(session.language) == nullptr) {
        check.warnings.push_back(
            "line 5 of the session text (language) is none of ko, en, ar, ja; the language stays as it was");
    }
    return check;
}

}  // namespace yut
