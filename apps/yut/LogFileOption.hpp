#pragma once
// `--log-file PATH` with its size cap, shared by the subcommands that run the module.
#include <CLI/CLI.hpp>

#include <cstddef>
#include <string>

namespace yut::app {

constexpr double LogFileMegabytes = 10.0;

void AddLogFileOptions(CLI::App& command, std::string& path, double& megabytes);
std::size_t LogFileBytes(double megabytes);

}  // namespace yut::app
