#pragma once
// The desktop host's side of the session text: reading it from a file or standard input and
// checking its shape before the module starts, so that a mistake is reported at once with the line
// at fault. No message ever quotes the text (line 1 is a secret token).
#include <optional>
#include <string>
#include <vector>

#include "game/SessionCheck.hpp"

namespace yut::app {

// The whole file, byte for byte ("-" reads standard input); nullopt with `error` set on failure.
std::optional<std::string> ReadSessionFile(const std::string& path, std::string& error);

// The check the C API makes too (game/SessionCheck.hpp).
using yut::CheckSessionText;
using yut::SessionCheck;

}  // namespace yut::app
