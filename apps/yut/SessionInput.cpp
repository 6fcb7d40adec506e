/*
 * Loads a whole session text into one string, from standard input when the path is "-" and from
 * the named file otherwise, and hands back either the text or a message naming what failed.
 */
#include "SessionInput.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include <fmt/format.h>

namespace yut::app {

std::optional<std::string> ReadSessionFile(const std::string& path, std::string& error) {
    if (path == "-") {
        std::ostringstream text;
        // Empty input sets the failbit on text, not on std::cin, so it returns as an empty string.
        text << std::cin.rdbuf();
        if (std::cin.bad()) {
            error = "cannot read the session text from standard input";
            return std::nullopt;
        }
        return text.str();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("cannot open the session file {}: {}", path, std::strerror(errno));
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = fmt::format("cannot read the session file {}", path);
        return std::nullopt;
    }
    return text;
}

}  // namespace yut::app
