#pragma once
// The server's names for the process log of base/log: server code writes on the server channel,
// `ServerLog::Info("room {} started", roomId)`, and tests capture with `ServerLogCapture`.
// Session tokens are never passed to the log.
#include "base/log/Log.hpp"

namespace yut::server {

using base::ServerLog;
using ServerLogCapture = base::LogCapture;
using ServerLogLevel = base::LogLevel;

}  // namespace yut::server
