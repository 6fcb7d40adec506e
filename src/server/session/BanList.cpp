/*
 * Reads the ban file into a set of ids, stopping with an exception at the first bad line, so no
 * partly read list is returned. An id listed twice counts once.
 */
#include "server/session/BanList.hpp"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace yut::server {

BanList BanList::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read the ban file '" + path + "': " + std::strerror(errno));
    BanList list;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        // Trimming '\r' as well lets files with Windows line endings load.
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        const auto last = line.find_last_not_of(" \t\r");
        const std::string_view text(line.data() + first, last - first + 1);
        int64_t id = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
        // Checking `end` refuses trailing text such as "12abc"; `ec` catches non-numbers and ids
        // too large for int64_t.
        if (ec != std::errc{} || end != text.data() + text.size()) {
            throw std::runtime_error("ban file '" + path + "' line " + std::to_string(lineNumber) + ": '" +
                                     std::string(text) + "' is not a user id");
        }
        list.Add(id);
    }
    return list;
}

}  // namespace yut::server
