#pragma once
// The engine's names for the process log of base/log: engine code writes `engine::Log::Info(...)`
// and tests capture with `engine::LogCapture`; the lines go to the one log the server shares.
#include "base/log/Log.hpp"

namespace engine {

using base::Log;
using base::LogCapture;
using base::LogEntry;
using base::LogLevel;

}  // namespace engine
