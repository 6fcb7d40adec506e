#pragma once
// The desktop host's side of the session text: reading it from a file or standard input and
// checking its shape before the module starts, so that a mistake is reported at once with the line
// at fault. No message ever quotes the text (line 1 is a secret token).
#include <optional>
#include <string>
#include <vector>

namespace yut::app {

// The whole file, byte for byte ("-" reads standard input); nullopt with `error` set on failure.
std::optional<std::string> ReadSessionFile(const std::string& path, std::string& error);

struct SessionCheck {
    std::string error;                  // empty when the module can be started with the text
    std::vector<std::string> warnings;  // accepted, but probably not what was meant
};

SessionCheck CheckSessionText(const std::string& text);

}  // namespace yut::app
