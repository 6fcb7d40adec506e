// Test entry point: the console log stays quiet so failures stand out; LogCapture still sees every line.
#include <gtest/gtest.h>

#include "engine/log/Log.hpp"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::Log::SetConsoleEnabled(std::getenv("YUT_TEST_LOG") != nullptr);
    return RUN_ALL_TESTS();
}
