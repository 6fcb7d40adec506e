#pragma once
// The engine's names for the process log of base/log: engine code writes `engine::Log::Info(...)`
// and tests capture with `engine::LogCapture`; the lines go to the one log the server shares.
// A text that came from outside (a server's user name, a web reply) is quoted through LogText,
// which cuts it and keeps its line feeds and control codes out of the line:
//
//   engine::Log::Warning("member {} sits outside the seats", engine::LogText(member.userName));
#include "base/log/Log.hpp"
#include "base/text/PrintableText.hpp"

namespace engine {

using base::Log;
using base::LogCapture;
using base::LogEntry;
using base::LogLevel;
using base::LogText;

}  // namespace engine
