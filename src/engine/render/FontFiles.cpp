/*
 * Locates the font files the engine draws text with by trying known paths first and then walking
 * the font directories. Lookups report failure through an empty optional, and the filesystem
 * checks use error codes, so an unreadable or missing directory does not throw. The combined
 * lookup succeeds only if both files are found; otherwise it fills in a message for the user.
 */
#include "engine/render/FontFiles.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kCjkFile = "NotoSansCJK-Regular.ttc";
constexpr std::string_view kDejaVuFile = "DejaVuSans.ttf";
// Faces of the Noto Sans CJK collection.
constexpr int kJapaneseFace = 0;
constexpr int kKoreanFace = 1;

std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out;
}
}  // namespace

std::vector<std::string> FontDirectories() {
    std::vector<std::string> dirs{"/usr/share/fonts", "/usr/local/share/fonts"};
    // A variable set to an empty string counts as unset, so the HOME fallback still applies.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0') {
        dirs.push_back(std::string(data) + "/fonts");
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        dirs.push_back(std::string(home) + "/.local/share/fonts");
    }
    // Added whichever branch was taken above, and searched last.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        dirs.push_back(std::string(home) + "/.fonts");
    return dirs;
}

std::optional<std::string> FindFontFile(std::string_view fileName, const std::vector<std::string>& knownPaths) {
    std::error_code ec;
    for (const auto& path : knownPaths) {
        if (fs::is_regular_file(path, ec)) return path;
    }
    for (const auto& dir : FontDirectories()) {
        if (!fs::is_directory(dir, ec)) continue;
        // An error while walking ends the search of this directory only; the next one is still
        // tried.
        for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            // The name must match exactly, including case; with several matches the first one the
            // walk meets wins.
            if (it->path().filename() == fileName && it->is_regular_file(ec)) return it->path().string();
        }
    }
    return std::nullopt;
}

std::optional<PackagedFonts> FindPackagedFonts(std::string& error) {
    const std::vector<std::string> cjkKnown{"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"};
    const std::vector<std::string> dejavuKnown{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    const auto cjk = FindFontFile(kCjkFile, cjkKnown);
    const auto dejavu = FindFontFile(kDejaVuFile, dejavuKnown);
    if (!cjk || !dejavu) {
        // If both files are missing, only the CJK one is reported; the other shows up on the next
        // try.
        const bool noCjk = !cjk;
        // The message quotes element 0 of the known paths, so neither list may be empty.
        error = "font " + std::string(noCjk ? kCjkFile : kDejaVuFile) + " not found (looked at " +
                (noCjk ? cjkKnown : dejavuKnown)[0] + " and below " + Joined(FontDirectories()) +
                "); install the Debian package " + (noCjk ? "fonts-noto-cjk" : "fonts-dejavu-core") +
                " (scripts/setup-deps does)";
        return std::nullopt;
    }
    // The first two entries share one file and differ only in face index, Korean before Japanese.
    return PackagedFonts{{*cjk, kKoreanFace}, {*cjk, kJapaneseFace}, {*dejavu, 0}};
}

}  // namespace engine
