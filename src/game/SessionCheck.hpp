#pragma once
// The one check of a session text before the module is started with it, shared by the command
// line and the C API: the shape (SessionText::Parse), then what would only fail at connect time
// (a carriage return kept in a line, an empty token or host, a port outside 1-65535). Errors
// name the line at fault and never quote the text (line 1 is a secret token).
//
//   const auto check = yut::CheckSessionText(text);
//   if (!check.error.empty()) return Refuse(check.error);
#include <string>
#include <vector>

namespace yut {

struct SessionCheck {
    std::string error;                  // empty when the module can be started with the text
    std::vector<std::string> warnings;  // accepted, but probably not what was meant
};

SessionCheck CheckSessionText(const std::string& text);

}  // namespace yut
