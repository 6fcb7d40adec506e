/*
 * Keeps key-value settings in memory as one JSON object and writes them to a file on request.
 * Every accessor locks the store and goes through Values, which reads the file on first use.
 * Setters and deletes change only the memory copy, so they reach the disk when Save is called.
 * Getters return the fallback when the key is missing or holds another JSON type.
 */
#include "engine/core/Settings.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"

namespace engine {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The mutex guards the other fields; path stays empty until it is set or first needed.
struct Store {
    std::mutex mutex;
    std::optional<std::string> path;
    bool loaded = false;
    json values = json::object();
};

// Each runtime has a store of its own, loaded from the file on first use.
Store& TheStore() { return Service<Store>(); }

// Call with the lock held.
json& Values(Store& s) {
    if (!s.path) s.path = Settings::DefaultPath();
    if (s.loaded) return s.values;
    // Set before reading, so a missing or malformed file is tried once and not again on each
    // access.
    s.loaded = true;
    s.values = json::object();
    std::ifstream in(*s.path);
    if (!in) return s.values;  // nothing saved yet
    try {
        // Parsed into a local, so a parse error leaves the values an empty object.
        json parsed = json::parse(in);
        if (parsed.is_object()) {
            s.values = std::move(parsed);
        } else {
            Log::Warning("Settings file {} does not hold an object; starting empty", *s.path);
        }
    } catch (const json::exception& e) {
        Log::Warning("Settings file {} is unreadable ({}); starting empty", *s.path, e.what());
    }
    return s.values;
}

}  // namespace

// An empty variable counts as unset. With XDG_CONFIG_HOME unset and HOME=/home/u the result is
// /home/u/.config/yut/settings.json; with neither, a file in the working directory.
std::string Settings::DefaultPath() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return (fs::path(xdg) / "yut" / "settings.json").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".config" / "yut" / "settings.json").string();
    return "settings.json";
}

void Settings::SetPath(const std::string& path) {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.path = path;
    // Drops unsaved changes and makes the next access read the new file.
    s.loaded = false;
    s.values = json::object();
}

std::string Settings::Path() {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    // Resolves the path without loading the file.
    if (!s.path) s.path = DefaultPath();
    return *s.path;
}

std::string Settings::GetString(std::string_view key, const std::string& fallback) {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    const json& values = Values(s);
    auto it = values.find(key);
    return it != values.end() && it->is_string() ? it->get<std::string>() : fallback;
}

void Settings::SetString(std::string_view key, const std::string& value) {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    Values(s)[std::string(key)] = value;
}

int Settings::GetInt(std::string_view key, int fallback) {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    const json& values = Values(s);
    auto it = values.find(key);
    // A stored 3.0 is a float in JSON terms, so it yields the fallback here.
    return it != values.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

void Settings::SetInt(std::string_view key, int value) {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    Values(s)[std::string(key)] = value;
}

float Settings::GetFloat(std::string_view key, float fallback) {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    const json& values = Values(s);
    auto it = values.find(key);
    // Strict the other way: a value stored by SetInt yields the fallback. SetFloat's 2.0 is
    // written as 2.0, so it is still a float after a reload.
    return it != values.end() && it->is_number_float() ? it->get<float>() : fallback;
}

void Settings::SetFloat(std::string_view key, float value) {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    Values(s)[std::string(key)] = static_cast<double>(value);
}

bool Settings::HasKey(std::string_view key) {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    // True whatever the value's type, even where a typed getter would return its fallback.
    return Values(s).contains(key);
}

void Settings::DeleteKey(std::string_view key) {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    Values(s).erase(std::string(key));
}

void Settings::DeleteAll() {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    // Going through Values marks the store as loaded; otherwise the next access could read the old
    // entries back from the file.
    Values(s) = json::object();
}

bool Settings::Save() {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    // Must come before the path is used: Values also fills in the default path dereferenced below.
    const std::string text = Values(s).dump(2);
    const fs::path path(*s.path);
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    // Tests the error code because create_directories also returns false when the directory
    // already exists.
    if (ec) {
        Log::Error("Cannot create the settings directory {}: {}", path.parent_path().string(), ec.message());
        return false;
    }
    // Written aside and renamed over, so a crash mid-write never leaves half a file.
    const fs::path temp = path.string() + ".tmp";
    {
        // The inner scope closes the stream before the rename.
        std::ofstream out(temp, std::ios::trunc);
        out << text << '\n';
        if (!out) {
            Log::Error("Cannot write the settings file {}", temp.string());
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        Log::Error("Cannot replace the settings file {}: {}", path.string(), ec.message());
        // Reuses ec, so the rename error has to be logged first.
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace engine
