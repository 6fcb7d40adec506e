/*
 * Splits a request body into lines and reads an action from them, checking its form and the gauge
 * range, with the first failure put into error, which turns ok() false.
 */
#include "server/room/ActionRequest.hpp"

#include <fmt/format.h>

#include <charconv>

#include "base/text/PrintableText.hpp"

namespace yut::server {
namespace {

bool ParseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The number must fill the whole text: "12x" stops at the x and fails, and a value too large
    // for an int fails through ec.
    return ec == std::errc{} && end == text.data() + text.size();
}

}  // namespace

ActionRequest ActionRequest::Parse(const std::vector<std::string>& lines, int gaugeMax) {
    ActionRequest action;
    if (lines.empty() || (lines[0] != "0" && lines[0] != "1")) {
        action.error = "the first line is not an action kind (0 throw, 1 move)";
        return action;
    }
    action.kind = lines[0] == "0" ? Kind::Throw : Kind::Move;
    const bool isThrow = action.kind == Kind::Throw;
    // The counts include the kind line itself, and checking them here is what lets the code below
    // index lines[1] and lines[2].
    if (lines.size() != (isThrow ? 2u : 3u)) {
        action.error =
            fmt::format("a {} takes {} lines, not {}", isThrow ? "throw" : "move", isThrow ? 2 : 3, lines.size());
        return action;
    }
    if (isThrow) {
        if (!ParseInt(lines[1], action.gauge) || action.gauge < 0 || action.gauge > gaugeMax) {
            action.error = fmt::format("'{}' is not a gauge value 0..{}", base::LogText(lines[1]), gaugeMax);
        }
        return action;
    }
    if (!ParseInt(lines[1], action.unit) || !ParseInt(lines[2], action.place)) {
        // The error is logged: the client's text is quoted cut short and printable.
        action.error =
            fmt::format("unit '{}' and place '{}' must be numbers", base::LogText(lines[1]), base::LogText(lines[2]));
    }
    return action;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // There is one line more than there are line feeds, so an empty text gives one empty line and
    // "1\n3\n7" gives three.
    for (;;) {
        const auto end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace yut::server
