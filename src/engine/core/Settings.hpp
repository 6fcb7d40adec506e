#pragma once
// The persisted key-value settings store: strings, integers and floats by key, kept in one JSON
// file under the user's config directory ($XDG_CONFIG_HOME/yut/settings.json, else
// ~/.config/yut/settings.json). Loaded on first use; written by Save().
//
//   Settings::SetString("language", "ko");
//   Settings::Save();
//   int volume = Settings::GetInt("volume", 100);
//
// The store is a service of the running runtime. Tests point it at a file of their own with SetPath.
#include <string>
#include <string_view>

namespace engine {

class Settings {
public:
    static std::string GetString(std::string_view key, const std::string& fallback = "");
    static void SetString(std::string_view key, const std::string& value);
    static int GetInt(std::string_view key, int fallback = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the store to its file (creating the directory). False, with an error logged, on failure.
    static bool Save();

    // Uses this file from now on, dropping unsaved changes, and loads it when first read.
    static void SetPath(const std::string& path);
    static std::string Path();
    static std::string DefaultPath();
};

}  // namespace engine
