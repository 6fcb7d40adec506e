// The C functions of include/yut/yut.h over EmbeddedModule. No C++ exception crosses this line:
// every failure becomes a result code and the text of yut_last_error.
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "EmbeddedModule.hpp"
#include "base/assets/AssetPath.hpp"
#include "engine/core/Settings.hpp"
#include "engine/log/Log.hpp"
#include "yut/yut.h"

// The opaque handle C callers hold. It contains its EmbeddedModule by value, so deleting the
// handle tears the module down with it.
struct yut_module {
    explicit yut_module(yut::capi::EmbeddedModule::Callbacks callbacks) : module(callbacks) {}
    yut::capi::EmbeddedModule module;
};

namespace {

// Each thread has its own text, so a failure on one thread does not replace another's message, and
// yut_last_error must be called on the thread whose call failed.
thread_local std::string lastError;
// The module's runtime is the process's current one: one module at a time.
std::atomic<bool> moduleAlive{false};

yut_result Fail(yut_result result, std::string text) {
    lastError = std::move(text);
    return result;
}

// A success empties the text, so yut_last_error does not go on showing an earlier failure.
yut_result Succeed() {
    lastError.clear();
    return YUT_OK;
}

// Runs `body`, turning any exception into YUT_ERROR_INTERNAL.
template <class Body>
yut_result Guard(const char* what, Body&& body) {
    try {
        return body();
    } catch (const std::exception& e) {
        return Fail(YUT_ERROR_INTERNAL, std::string(what) + " failed: " + e.what());
    } catch (...) {
        return Fail(YUT_ERROR_INTERNAL, std::string(what) + " failed with an unknown error");
    }
}

// The options as this library knows them: the host's prefix, the rest at their defaults.
bool ReadOptions(const yut_options* given, yut_options& out, std::string& error) {
    out = yut_options{};
    out.size = sizeof(yut_options);
    if (given == nullptr) return true;
    // A size that cannot cover even the size field itself, such as 0, says nothing about which
    // fields the host has, so nothing is copied.
    if (given->size < sizeof(given->size)) {
        error = "options.size is " + std::to_string(given->size) +
                "; set it to sizeof(yut_options) (YUT_OPTIONS_INIT does)";
        return false;
    }
    if (given->size > sizeof(yut_options)) {
        error = "options.size is " + std::to_string(given->size) + ", more than the " +
                std::to_string(sizeof(yut_options)) +
                " bytes this library knows: the host was built against a newer yut.h";
        return false;
    }
    // Only the bytes the host declares are copied: a size of 24 overwrites the first 24 bytes and
    // the fields after them keep the defaults set above. The copy also brings in the host's size,
    // so size is set again.
    std::memcpy(&out, given, given->size);
    out.size = sizeof(yut_options);
    if (out.console_log_level < YUT_LOG_INFO || out.console_log_level > YUT_LOG_OFF) {
        error =
            "options.console_log_level " + std::to_string(out.console_log_level) + " is not a yut_log_level (0 to 3)";
        return false;
    }
    return true;
}

bool CheckAssets(const char* dir, std::string& error) {
    if (dir == nullptr || *dir == '\0') {
        error = "yut_create needs the asset folder, not NULL or \"\"";
        return false;
    }
    // The error_code overloads return false instead of throwing when a path cannot be queried.
    // That matters because yut_create calls this outside Guard; such a path is then reported like
    // a missing one.
    std::error_code ignored;
    if (!std::filesystem::is_directory(dir, ignored)) {
        error = std::string("the asset folder ") + dir + " does not exist";
        return false;
    }
    for (const char* needed : {"board.json", "scenes/boot.json", "scenes/game.json"}) {
        if (!std::filesystem::is_regular_file(std::filesystem::path(dir) / needed, ignored)) {
            error = std::string("the asset folder ") + dir + " has no " + needed + ": it is not the module's assets";
            return false;
        }
    }
    return true;
}

void ApplyLog(const yut_options& options) {
    if (options.console_log_level == YUT_LOG_OFF) {
        engine::Log::SetConsoleEnabled(false);
    } else {
        engine::Log::SetConsoleEnabled(true);
        engine::Log::SetConsoleLevel(options.console_log_level == YUT_LOG_ERROR     ? engine::LogLevel::Error
                                     : options.console_log_level == YUT_LOG_WARNING ? engine::LogLevel::Warning
                                                                                    : engine::LogLevel::Info);
    }
}

// A log file stays open for the rest of the process; a module made again with it adds no copy.
bool AddLogFile(const std::string& path) {
    // The mutex and the set are shared by all modules the process makes. A path is recorded only
    // once its sink was added, so a failed one can be tried again.
    static std::mutex mutex;
    static std::set<std::string> added;
    std::lock_guard lock(mutex);
    if (added.count(path) != 0) return true;
    if (!engine::Log::AddFileSink(path)) return false;
    added.insert(path);
    return true;
}

}  // namespace

extern "C" {

const char* yut_version(void) { return "0.1.0"; }

yut_result yut_create(const char* asset_dir, const yut_options* options, yut_module** out) {
    if (out == nullptr)
        return Fail(YUT_ERROR_INVALID_ARGUMENT, "yut_create needs somewhere to put the module, not NULL");
    *out = nullptr;
    yut_options settings;
    std::string error;
    if (!ReadOptions(options, settings, error)) return Fail(YUT_ERROR_INVALID_ARGUMENT, error);
    if (!CheckAssets(asset_dir, error)) return Fail(YUT_ERROR_ASSETS, error);
    // exchange sets the flag and returns its old value in one step, so of two threads arriving
    // together only one goes on. It stands after the argument checks so that a rejected call does
    // not take the flag, and the busy return leaves it set for its holder.
    if (moduleAlive.exchange(true)) {
        return Fail(YUT_ERROR_BUSY, "a module is alive in this process already: destroy it before creating another");
    }
    const yut_result result = Guard("yut_create", [&]() -> yut_result {
        if (settings.log_file != nullptr && !AddLogFile(settings.log_file)) {
            return Fail(YUT_ERROR_INVALID_ARGUMENT, std::string("cannot write the log file ") + settings.log_file);
        }
        ApplyLog(settings);
        base::SetAssetsDirectory(asset_dir);
        // The unique_ptr owns the handle until Boot has returned. If Boot throws, the handle is
        // destroyed as the exception unwinds and *out stays null.
        auto made = std::make_unique<yut_module>(
            yut::capi::EmbeddedModule::Callbacks{settings.on_finish, settings.on_transcript, settings.user});
        if (settings.settings_path != nullptr) engine::Settings::SetPath(settings.settings_path);
        made->module.Boot();
        *out = made.release();
        return Succeed();
    });
    // Only the call that took the flag gets here. Without the reset, one failed create would make
    // later ones report busy.
    if (result != YUT_OK) moduleAlive = false;
    return result;
}

yut_result yut_call(yut_module* module, const char* operation, const char* argument) {
    if (module == nullptr) return Fail(YUT_ERROR_INVALID_ARGUMENT, "yut_call needs a module, not NULL");
    if (operation == nullptr) return Fail(YUT_ERROR_INVALID_ARGUMENT, "yut_call needs an operation name, not NULL");
    // The operation's name labels an exception, so one thrown during OnClose reads "OnClose
    // failed: " and its text.
    return Guard(operation, [&]() -> yut_result {
        std::string error;
        const yut_result result = module->module.Call(operation, argument, error);
        return result == YUT_OK ? Succeed() : Fail(result, error);
    });
}

yut_result yut_step(yut_module* module, double dt_seconds) {
    if (module == nullptr) return Fail(YUT_ERROR_INVALID_ARGUMENT, "yut_step needs a module, not NULL");
    // Written as a negated >= so that NaN is turned away too: NaN >= 0 is false, while a plain < 0
    // test would let it pass. isfinite stops infinity; 0 is accepted.
    if (!(dt_seconds >= 0) || !std::isfinite(dt_seconds)) {
        return Fail(YUT_ERROR_INVALID_ARGUMENT,
                    "yut_step needs a frame time of 0 seconds or more, not " + std::to_string(dt_seconds));
    }
    return Guard("yut_step", [&]() -> yut_result {
        module->module.Step(dt_seconds);
        return Succeed();
    });
}

// A null module answers 0, and the error text is left as it was.
int yut_finish_requested(const yut_module* module) {
    return module != nullptr && module->module.FinishRequested() ? 1 : 0;
}

yut_result yut_draw(yut_module* module, struct SDL_Renderer* renderer) {
    if (module == nullptr) return Fail(YUT_ERROR_INVALID_ARGUMENT, "yut_draw needs a module, not NULL");
    if (renderer == nullptr)
        return Fail(YUT_ERROR_INVALID_ARGUMENT, "yut_draw needs the host's SDL renderer, not NULL");
    return Guard("yut_draw", [&]() -> yut_result {
        std::string error;
        const yut_result result = module->module.Draw(renderer, error);
        return result == YUT_OK ? Succeed() : Fail(result, error);
    });
}

void yut_destroy(yut_module* module) {
    if (module == nullptr) return;
    try {
        delete module;
    } catch (...) {
        // Nothing may escape to C; the module is gone either way.
    }
    // Cleared only after the delete, so a yut_create on another thread gets busy until the old
    // module's teardown is over.
    moduleAlive = false;
}

// The pointer leads into this thread's own string, which the next Fail or Succeed on the thread
// may change, so a host that keeps the text must copy it.
const char* yut_last_error(void) { return lastError.c_str(); }

// The switch has no default: a value outside the listed ones falls through to "unknown", so the
// result is not null.
const char* yut_result_name(yut_result result) {
    switch (result) {
        case YUT_OK: return "YUT_OK";
        case YUT_ERROR_INVALID_ARGUMENT: return "YUT_ERROR_INVALID_ARGUMENT";
        case YUT_ERROR_UNKNOWN_OPERATION: return "YUT_ERROR_UNKNOWN_OPERATION";
        case YUT_ERROR_ASSETS: return "YUT_ERROR_ASSETS";
        case YUT_ERROR_BUSY: return "YUT_ERROR_BUSY";
        case YUT_ERROR_UNSUPPORTED: return "YUT_ERROR_UNSUPPORTED";
        case YUT_ERROR_INTERNAL: return "YUT_ERROR_INTERNAL";
    }
    return "unknown";
}

}  // extern "C"
