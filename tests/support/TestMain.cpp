// Test entry point: the console log stays quiet so failures stand out; LogCapture still sees every line.
// Every test program gets configuration and data folders of its own, so no test reads or writes the
// user's settings (a runtime's settings store defaults to $XDG_CONFIG_HOME/yut/settings.json) or
// players store (a server's defaults to $XDG_DATA_HOME/yut/players.db).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/log/Log.hpp"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const bool shown = std::getenv("YUT_TEST_LOG") != nullptr;
    base::Log::SetConsoleEnabled(shown);
    base::ServerLog::SetConsoleEnabled(shown);
    const auto config = std::filesystem::temp_directory_path() / ("yut-test-config-" + std::to_string(::getpid()));
    std::filesystem::create_directories(config);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const auto data = std::filesystem::temp_directory_path() / ("yut-test-data-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(config, ignored);
    std::filesystem::remove_all(data, ignored);
    return result;
}
