#pragma once
// Where the packaged fonts are on this machine: the Debian paths of fonts-noto-cjk and
// fonts-dejavu-core first, then the font directories fontconfig searches (the system's, the
// local administrator's and the user's).
//
//   std::string error;
//   auto fonts = engine::FindPackagedFonts(error);
//   if (!fonts) engine::Log::Error("{}", error);   // names the file, where it looked, what to install
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct FontFile {
    std::string path;
    int faceIndex = 0;  // a face of a collection (.ttc)
};

struct PackagedFonts {
    FontFile cjkKorean;    // Noto Sans CJK KR: Hangul, kana, kanji, Latin
    FontFile cjkJapanese;  // Noto Sans CJK JP: the same characters in their Japanese forms
    FontFile latinArabic;  // DejaVu Sans: Latin, Arabic presentation forms, symbols
};

std::optional<PackagedFonts> FindPackagedFonts(std::string& error);

// The directories fontconfig looks in, in its order.
std::vector<std::string> FontDirectories();
// The first of `knownPaths` that exists, else the first file named `fileName` below one of the
// font directories.
std::optional<std::string> FindFontFile(std::string_view fileName, const std::vector<std::string>& knownPaths);

}  // namespace engine
