// Test entry point: the console log stays quiet so failures stand out; LogCapture still sees every line.
#include <gtest/gtest.h>

#include "base/log/Log.hpp"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const bool shown = std::getenv("YUT_TEST_LOG") != nullptr;
    base::Log::SetConsoleEnabled(shown);
    base::ServerLog::SetConsoleEnabled(shown);
    return RUN_ALL_TESTS();
}
