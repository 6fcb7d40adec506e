// The C functions of include/yut/yut.h over EmbeddedModule. No C++ exception crosses this line:
// every failure becomes a result code and the text of yut_last_error.
//
// Several modules live in one process, each with its own runtime. Every entry makes its module's
// runtime current on the calling thread for the call and restores what was current before. The
// one process-wide thing is the registry of live handles: a call with a handle that yut_create
// did not give, or that yut_destroy has ended, is refused.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "EmbeddedModule.hpp"
#include "base/assets/AssetPath.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Settings.hpp"
#include "engine/log/Log.hpp"
#include "yut/yut.h"

struct yut_module {
    explicit yut_module(yut::capi::EmbeddedModule::Callbacks callbacks) : module(callbacks) {}
    yut::capi::EmbeddedModule module;
};

namespace {

thread_local std::string lastError;

// The live handles of the process.
class LiveModules {
public:
    void Add(const yut_module* module) {
        std::lock_guard lock(mutex_);
        live_.insert(module);
    }
    // False when the handle was not live.
    bool Remove(const yut_module* module) {
        std::lock_guard lock(mutex_);
        return live_.erase(module) > 0;
    }
    bool Contains(const yut_module* module) const {
        std::lock_guard lock(mutex_);
        return live_.count(module) > 0;
    }

private:
    mutable std::mutex mutex_;
    std::set<const yut_module*> live_;
};

LiveModules& Live() {
    static LiveModules live;
    return live;
}

// The refusal of a handle that is NULL or not live; YUT_OK for a live one.
yut_result CheckHandle(const yut_module* module, const char* what);

yut_result Fail(yut_result result, std::string text) {
    lastError = std::move(text);
    return result;
}

yut_result Succeed() {
    lastError.clear();
    return YUT_OK;
}

yut_result CheckHandle(const yut_module* module, const char* what) {
    if (module == nullptr) return Fail(YUT_ERROR_INVALID_ARGUMENT, std::string(what) + " needs a module, not NULL");
    if (!Live().Contains(module)) {
        return Fail(YUT_ERROR_INVALID_ARGUMENT,
                    std::string(what) + " was given a module that is not alive (never made, or destroyed)");
    }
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

const char* yut_version(void) { return "0.2.0"; }

yut_result yut_create(const char* asset_dir, const yut_options* options, yut_module** out) {
    if (out == nullptr)
        return Fail(YUT_ERROR_INVALID_ARGUMENT, "yut_create needs somewhere to put the module, not NULL");
    *out = nullptr;
    yut_options settings;
    std::string error;
    if (!ReadOptions(options, settings, error)) return Fail(YUT_ERROR_INVALID_ARGUMENT, error);
    if (!CheckAssets(asset_dir, error)) return Fail(YUT_ERROR_ASSETS, error);
    // The new module's runtime becomes current while it is made; the caller's is put back.
    const engine::Runtime::Scope caller(engine::Runtime::Current());
    return Guard("yut_create", [&]() -> yut_result {
        if (settings.log_file != nullptr && !AddLogFile(settings.log_file)) {
            return Fail(YUT_ERROR_INVALID_ARGUMENT, std::string("cannot write the log file ") + settings.log_file);
        }
        ApplyLog(settings);
        base::SetAssetsDirectory(asset_dir);
        auto made = std::make_unique<yut_module>(
            yut::capi::EmbeddedModule::Callbacks{settings.on_finish, settings.on_transcript, settings.user});
        if (settings.settings_path != nullptr) engine::Settings::SetPath(settings.settings_path);
        made->module.Boot();
        Live().Add(made.get());
        *out = made.release();
        return Succeed();
    });
}

yut_result yut_call(yut_module* module, const char* operation, const char* argument) {
    if (auto refused = CheckHandle(module, "yut_call")) return refused;
    if (operation == nullptr) return Fail(YUT_ERROR_INVALID_ARGUMENT, "yut_call needs an operation name, not NULL");
    const engine::Runtime::Scope current(&module->module.runtime());
    return Guard(operation, [&]() -> yut_result {
        std::string error;
        const yut_result result = module->module.Call(operation, argument, error);
        return result == YUT_OK ? Succeed() : Fail(result, error);
    });
}

yut_result yut_step(yut_module* module, double dt_seconds) {
    if (auto refused = CheckHandle(module, "yut_step")) return refused;
    if (!(dt_seconds >= 0) || !std::isfinite(dt_seconds)) {
        return Fail(YUT_ERROR_INVALID_ARGUMENT,
                    "yut_step needs a frame time of 0 seconds or more, not " + std::to_string(dt_seconds));
    }
    const engine::Runtime::Scope current(&module->module.runtime());
    return Guard("yut_step", [&]() -> yut_result {
        module->module.Step(dt_seconds);
        return Succeed();
    });
}

int yut_finish_requested(const yut_module* module) {
    return module != nullptr && Live().Contains(module) && module->module.FinishRequested() ? 1 : 0;
}

yut_result yut_draw(yut_module* module, struct SDL_Renderer* renderer) {
    if (auto refused = CheckHandle(module, "yut_draw")) return refused;
    if (renderer == nullptr)
        return Fail(YUT_ERROR_INVALID_ARGUMENT, "yut_draw needs the host's SDL renderer, not NULL");
    const engine::Runtime::Scope current(&module->module.runtime());
    return Guard("yut_draw", [&]() -> yut_result {
        std::string error;
        const yut_result result = module->module.Draw(renderer, error);
        return result == YUT_OK ? Succeed() : Fail(result, error);
    });
}

void yut_destroy(yut_module* module) {
    // NULL, or a handle that is not live (destroyed already): nothing to end.
    if (module == nullptr || !Live().Remove(module)) return;
    try {
        const engine::Runtime::Scope current(&module->module.runtime());
        delete module;
    } catch (...) {
        // Nothing may escape to C; the module is gone either way.
    }
}

const char* yut_last_error(void) { return lastError.c_str(); }

const char* yut_result_name(yut_result result) {
    switch (result) {
        case YUT_OK: return "YUT_OK";
        case YUT_ERROR_INVALID_ARGUMENT: return "YUT_ERROR_INVALID_ARGUMENT";
        case YUT_ERROR_UNKNOWN_OPERATION: return "YUT_ERROR_UNKNOWN_OPERATION";
        case YUT_ERROR_ASSETS: return "YUT_ERROR_ASSETS";
        case YUT_ERROR_RESERVED_4: return "YUT_ERROR_RESERVED_4";
        case YUT_ERROR_UNSUPPORTED: return "YUT_ERROR_UNSUPPORTED";
        case YUT_ERROR_INTERNAL: return "YUT_ERROR_INTERNAL";
    }
    return "unknown";
}

}  // extern "C"
