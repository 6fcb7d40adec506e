#pragma once
// The text lines of a game action request, parsed: "0" and a gauge value to throw, "1", a unit
// index and a place number to move. Whether the action is allowed now is the room's and the
// game's to decide; this only says whether the lines mean an action at all.
#include <string>
#include <string_view>
#include <vector>

namespace yut::server {

struct ActionRequest {
    enum class Kind { Throw, Move };

    Kind kind = Kind::Throw;
    int gauge = 0;
    int unit = 0;
    int place = 0;
    std::string error;  // Why the lines are not an action; empty when they are.

    bool ok() const { return error.empty(); }
    static ActionRequest Parse(const std::vector<std::string>& lines, int gaugeMax);
};

// A text-lines body split at its line feeds (a carriage return before one is dropped).
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace yut::server
