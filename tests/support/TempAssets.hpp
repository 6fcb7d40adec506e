/*
 * Builds a directory path from the process id and the running test's name, empties it, and swaps
 * the environment variable in the constructor; the destructor puts the variable back and then
 * deletes the directory. The variable belongs to the whole process, so overlapping objects must
 * end in reverse order. Two objects in one test would get the same path, and the second would wipe
 * the first one's files.
 */
#pragma once
// An assets folder of a test's own: a fresh temporary directory that YUT_ASSETS_DIR points at
// while the object lives (the previous value comes back after), with helpers to write files in it.
//
//   support::TempAssets assets;
//   assets.Write("scenes/small.json", R"({"objects": []})");
//   assets.Write("sprites/dot.pam", engine::PortablePixmapDecoder::EncodePam(bitmap));
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace support {

class TempAssets {
public:
    TempAssets() {
        // There is no current test outside a running one, and the plain name is used then.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test ? std::string(test->test_suite_name()) + "-" + test->name() : "assets";
        for (char& c : name) {
            // Parameterised tests have slashes in their names, which would otherwise nest
            // directories: "Sizes/Load-Reads/0" becomes "Sizes_Load-Reads_0".
            if (c == '/') c = '_';
        }
        root_ = std::filesystem::temp_directory_path() / ("yut-assets-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        // An unset variable leaves the optional empty, so the destructor can tell it from one set
        // to an empty string.
        if (const char* previous = std::getenv("YUT_ASSETS_DIR")) previous_ = previous;
        ::setenv("YUT_ASSETS_DIR", root_.c_str(), 1);
    }
    ~TempAssets() {
        if (previous_) {
            ::setenv("YUT_ASSETS_DIR", previous_->c_str(), 1);
        } else {
            ::unsetenv("YUT_ASSETS_DIR");
        }
        std::error_code ignored;
        // The error code overload keeps a failed delete from throwing out of the destructor.
        std::filesystem::remove_all(root_, ignored);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::filesystem::path& root() const { return root_; }

    void Write(const std::string& relative, std::string_view text) const {
        Write(relative, std::vector<unsigned char>(text.begin(), text.end()));
    }
    void Write(const std::string& relative, const std::vector<unsigned char>& bytes) const {
        const auto path = root_ / relative;
        // Parent folders are made on demand, so a nested relative path needs no preparation.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path root_;
    std::optional<std::string> previous_;
};

}  // namespace support
