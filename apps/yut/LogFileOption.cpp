/*
 * Registers the log file options and converts their size cap from MiB to bytes.
 */
#include "LogFileOption.hpp"

#include <cmath>

#include "engine/log/Log.hpp"

namespace yut::app {

// Both references are bound to the options, so path and megabytes must outlive the parse.
void AddLogFileOptions(CLI::App& command, std::string& path, double& megabytes) {
    command
        .add_option("--log-file", path,
                    "Also write the log to this file; past --log-file-mb it is rotated to PATH's numbered copies "
                    "(app.log -> app.1.log ...), of which " +
                        std::to_string(engine::Log::DefaultKeptFiles) + " are kept")
        ->type_name("PATH");
    command.add_option("--log-file-mb", megabytes, "Size cap of the log file in MiB before it is rotated")
        ->check(CLI::Range(0.01, 1024.0))
        ->capture_default_str();
}

std::size_t LogFileBytes(double megabytes) {
    // Rounds to the nearest byte: 0.01 MiB is 10485.76, which gives 10486.
    return static_cast<std::size_t>(std::llround(megabytes * 1024.0 * 1024.0));
}

}  // namespace yut::app
