/*
 * Exercises the settings store of a Runtime against a real JSON file in a temporary directory. The
 * fixture gives each test a directory of its own and points the store at a file there. Values go
 * in through the typed setters, reach the disk with Save(), and are read back after SetPath() is
 * called again with the same path. The last test stands outside the fixture, because it checks how
 * the default path follows the environment.
 */
#include "engine/core/Settings.hpp"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
protected:
    Runtime runtime;  // the store is the runtime's
    void SetUp() override {
        // Process id plus test name keep test processes that run side by side apart.
        dir = fs::temp_directory_path() / ("yut-settings-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        // The "nested" directory does not exist yet, so Save() has to create it.
        file = (dir / "nested" / "settings.json").string();
        Settings::SetPath(file);
    }
    void TearDown() override {
        // The runtime outlives TearDown, so its store is pointed elsewhere before the directory
        // goes.
        Settings::SetPath((dir / "unused.json").string());
        fs::remove_all(dir);
    }
    fs::path dir;
    std::string file;
};

TEST_F(SettingsTest, ValuesPersistAcrossReloadsByKindAndDefaultsApply) {
    EXPECT_EQ(Settings::GetString("language", "en"), "en");
    Settings::SetString("language", "ko");
    Settings::SetInt("volume", 80);
    Settings::SetFloat("gauge", 0.5f);
    ASSERT_TRUE(Settings::Save());

    Settings::SetPath(file);  // reload from disk
    EXPECT_EQ(Settings::GetString("language"), "ko");
    EXPECT_EQ(Settings::GetInt("volume"), 80);
    EXPECT_FLOAT_EQ(Settings::GetFloat("gauge"), 0.5f);
    EXPECT_EQ(Settings::GetInt("language", -1), -1);  // wrong kind: the fallback
    EXPECT_TRUE(Settings::HasKey("volume"));

    Settings::DeleteKey("volume");
    EXPECT_FALSE(Settings::HasKey("volume"));
    Settings::DeleteAll();
    EXPECT_FALSE(Settings::HasKey("language"));
    // Without this save the reload would read the earlier file, which still holds "ko".
    ASSERT_TRUE(Settings::Save());
    Settings::SetPath(file);
    EXPECT_FALSE(Settings::HasKey("language"));
}

TEST_F(SettingsTest, UnreadableFileIsReportedAndTreatedAsEmpty) {
    fs::create_directories(fs::path(file).parent_path());
    std::ofstream(file) << "{not json";
    // SetUp chose the path before this file existed, so the store must read it at the first Get,
    // with the capture already in place.
    LogCapture capture;
    EXPECT_EQ(Settings::GetInt("volume", 7), 7);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, file));
}

TEST(SettingsPathTest, DefaultFollowsXdgConfigHome) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(Settings::DefaultPath(), "/tmp/cfg/yut/settings.json");
    // An unset variable is restored as unset, not as an empty one.
    if (old) {
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
}

}  // namespace
}  // namespace engine
