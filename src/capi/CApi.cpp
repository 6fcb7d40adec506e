// The C functions of include/yut/yut.h over EmbeddedModule. No C++ exception crosses this line:
// every failure becomes a result code and the text of yut_last_error.
//
// Several modules live in one process, each with its own runtime. Every entry makes its module's
// runtime current on the calling thread for the call and restores what was current before. The
// one process-wide thing is the registry of live handles: a call with a handle that yut_create
// did not give, or that yut_destroy has ended, is refused.
#include <cmath>
#include <cstddef>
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

// The handle given to the host is the address of this struct. It holds the module by value, so
// deleting the handle ends the module with it.
struct yut_module {
    explicit yut_module(yut::capi::EmbeddedModule::Callbacks callbacks) : module(callbacks) {}
    yut::capi::EmbeddedModule module;
};

namespace {

// One text per thread: a failure on one thread is not seen by yut_last_error on another. Fail
// writes it and Succeed clears it, while the calls that return a plain int leave it alone.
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
        // Looking up and erasing happen under one lock, so when two threads end the same handle,
        // one gets true and the other false.
        std::lock_guard lock(mutex_);
        return live_.erase(module) > 0;
    }
    // Compares the address only and never reads through it, so it can be asked about a handle
    // whose module is already deleted.
    bool Contains(const yut_module* module) const {
        std::lock_guard lock(mutex_);
        return live_.count(module) > 0;
    }

private:
    mutable std::mutex mutex_;
    std::set<const yut_module*> live_;
};

LiveModules& Live() {
    // Made on first use, and made once even when several threads get here together.
    static LiveModules live;
    return live;
}

// The refusal of a handle that is NULL or not live; YUT_OK for a live one.
yut_result CheckHandle(const yut_module* module, const char* what);

// Stores the text and hands the code back, so a refusal can be written as a single return
// statement.
yut_result Fail(yut_result result, std::string text) {
    lastError = std::move(text);
    return result;
}

yut_result Succeed() {
    lastError.clear();
    return YUT_OK;
}

// Must come before anything reads through the handle. It leaves the last error alone for a live
// handle; the call's own Succeed or Fail settles that later.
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
    // The body's own result passes through unchanged. Only an exception is replaced, with `what`
    // at the head of the message so that the host can tell which call failed.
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
    // Defaults go in first, and the copy below overwrites only as many bytes as the host's struct
    // has. A host with a shorter struct therefore keeps the defaults for the fields it does not
    // know.
    out = yut_options{};
    out.size = sizeof(yut_options);
    if (given == nullptr) return true;
    // A size smaller than the size field itself cannot describe a struct; it is also what a zeroed
    // struct would give.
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
    // The copy brought the host's size along; from here on the struct is a full one of this
    // library.
    out.size = sizeof(yut_options);
    // Checked after the copy, so the default level goes through the same test as one the host has
    // set.
    if (out.console_log_level < YUT_LOG_INFO || out.console_log_level > YUT_LOG_OFF) {
        error =
            "options.console_log_level " + std::to_string(out.console_log_level) + " is not a yut_log_level (0 to 3)";
        return false;
    }
    return true;
}

// A struct of the host's with `size` first: at least the `needed` bytes this library reads, at most
// the `known` bytes it knows. The host's bytes are copied over a zeroed struct of this library.
template <class T>
bool ReadSized(const T* given, const char* what, std::size_t needed, T& out, std::string& error) {
    // Cleared first, so fields beyond the host's size read as zero. Unlike ReadOptions, a NULL
    // struct is refused here and `out.size` keeps the host's value.
    out = T{};
    if (given == nullptr) {
        error = std::string(what) + " needs the event, not NULL";
        return false;
    }
    if (given->size < needed || given->size > sizeof(T)) {
        error = std::string(what) + ": size is " + std::to_string(given->size) + "; set it to the struct's sizeof (" +
                std::to_string(sizeof(T)) + " bytes in this library; its _INIT macro does)";
        return false;
    }
    std::memcpy(&out, given, given->size);
    return true;
}

// Expects text that ends in a zero byte. The lead byte gives the number of bytes to follow and the
// first bits of the point, and each following byte adds six bits. The bytes ED 95 9C start with
// 0xD, go on to 0x355 and end at 0xD55C, which is accepted.
bool IsUtf8(const char* text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0) {
        int follow = 0;
        unsigned int point = 0;
        if (*p < 0x80) {
            ++p;
            continue;
        } else if ((*p & 0xE0) == 0xC0) {
            follow = 1;
            point = *p & 0x1Fu;
        } else if ((*p & 0xF0) == 0xE0) {
            follow = 2;
            point = *p & 0x0Fu;
        } else if ((*p & 0xF8) == 0xF0) {
            follow = 3;
            point = *p & 0x07u;
        } else {
            return false;
        }
        ++p;
        for (int i = 0; i < follow; ++i, ++p) {
            // This also catches text that ends in the middle of a character: the closing zero byte
            // is not a continuation byte, so the loop stops there and does not run past the end.
            if ((*p & 0xC0) != 0x80) return false;
            point = (point << 6) | (*p & 0x3Fu);
        }
        // Overlong forms, surrogates and points past U+10FFFF are not UTF-8.
        static constexpr unsigned int least[] = {0, 0x80, 0x800, 0x10000};
        // `least` is indexed by the number of following bytes. C0 80 decodes to 0, below the 0x80
        // a two-byte form must reach, and is refused.
        if (point < least[follow] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    }
    return true;
}

// Counts the bytes that are not continuation bytes, which equals the number of characters only for
// valid UTF-8, so IsUtf8 has to pass first. The three bytes ED 95 9C count as one.
int CodePoints(const char* text) {
    int count = 0;
    for (const char* p = text; *p != 0; ++p) count += (static_cast<unsigned char>(*p) & 0xC0) != 0x80;
    return count;
}

bool IsKeyCode(int key) {
    // Letters are accepted in lower case only: 'a' (97) passes and 'A' (65) does not. The last
    // range takes in every value from YUT_KEY_LEFT to YUT_KEY_RIGHT_ALT, so the order of those
    // codes in yut.h matters.
    return (key >= 32 && key <= 126 && !(key >= 'A' && key <= 'Z')) || key == YUT_KEY_BACKSPACE || key == YUT_KEY_TAB ||
           key == YUT_KEY_RETURN || key == YUT_KEY_ESCAPE || key == YUT_KEY_DELETE ||
           (key >= YUT_KEY_LEFT && key <= YUT_KEY_RIGHT_ALT);
}

// The module of a live handle, its runtime current for the call, with exceptions turned into codes.
template <class Body>
yut_result WithModule(yut_module* module, const char* what, Body&& body) {
    // The test relies on YUT_OK being zero: any other code ends the call here, before the module
    // is touched.
    if (auto refused = CheckHandle(module, what)) return refused;
    // Set outside Guard, so the module's runtime stays current until the body has finished or its
    // exception has become a code.
    const engine::Runtime::Scope current(&module->module.runtime());
    return Guard(what, [&]() -> yut_result { return body(module->module); });
}

bool CheckAssets(const char* dir, std::string& error) {
    if (dir == nullptr || *dir == '\0') {
        error = "yut_create needs the asset folder, not NULL or \"\"";
        return false;
    }
    // The overloads that take an error code report a failed query as false instead of throwing.
    // This matters because yut_create calls CheckAssets outside Guard.
    std::error_code ignored;
    if (!std::filesystem::is_directory(dir, ignored)) {
        error = std::string("the asset folder ") + dir + " does not exist";
        return false;
    }
    // These three files stand for the whole folder: a wrong path is refused here with a clear
    // message, before any module is made.
    for (const char* needed : {"board.json", "scenes/boot.json", "scenes/game.json"}) {
        if (!std::filesystem::is_regular_file(std::filesystem::path(dir) / needed, ignored)) {
            error = std::string("the asset folder ") + dir + " has no " + needed + ": it is not the module's assets";
            return false;
        }
    }
    return true;
}

void ApplyLog(const yut_options& options) {
    // Switching the console off leaves its level unset. Of the levels ReadOptions lets through,
    // the one that is neither error nor warning ends up as Info.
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
    // Held while the sink is added as well, so two modules made at once with the same path cannot
    // both add it. A path that failed is not remembered, and a later yut_create tries it again.
    std::lock_guard lock(mutex);
    if (added.count(path) != 0) return true;
    if (!engine::Log::AddFileSink(path)) return false;
    added.insert(path);
    return true;
}

}  // namespace

extern "C" {

const char* yut_version(void) { return "0.3.0"; }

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
    // The steps run in a fixed order: the log first, so that a file that cannot be written stops
    // the call before a module exists, then the asset folder, the module, its settings path and
    // the boot.
    return Guard("yut_create", [&]() -> yut_result {
        if (settings.log_file != nullptr && !AddLogFile(settings.log_file)) {
            return Fail(YUT_ERROR_INVALID_ARGUMENT, std::string("cannot write the log file ") + settings.log_file);
        }
        ApplyLog(settings);
        base::SetAssetsDirectory(asset_dir);
        auto made = std::make_unique<yut_module>(
            yut::capi::EmbeddedModule::Callbacks{settings.on_finish, settings.on_transcript, settings.user});
        // Set after the module is made, while its runtime is current, and before Boot, so the path
        // is in place when the boot begins.
        if (settings.settings_path != nullptr) engine::Settings::SetPath(settings.settings_path);
        made->module.Boot();
        // Registered only once Boot has returned. If Boot throws, `made` deletes the module, the
        // handle was never live and the host's pointer stays NULL.
        Live().Add(made.get());
        *out = made.release();
        return Succeed();
    });
}

// Writes out the steps of WithModule because the operation name is checked first and then names
// the call in Guard's message. A NULL argument is passed on: OnSessionEvent refuses it, while the
// other operations do not read it.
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

// The host's on_finish can run inside this call, on this thread and before it returns; the module
// reports its finish once. While the module is paused the step succeeds without advancing
// anything.
yut_result yut_step(yut_module* module, double dt_seconds) {
    if (auto refused = CheckHandle(module, "yut_step")) return refused;
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too. A frame time of 0 is allowed.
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

// The registry is asked before the module is read, so NULL and a destroyed handle both answer 0.
// The last error stays as it was.
int yut_finish_requested(const yut_module* module) {
    return module != nullptr && Live().Contains(module) && module->module.FinishRequested() ? 1 : 0;
}

// The first successful draw ties the module to its renderer, and a later call with another one is
// refused. The module puts back the host's viewport, clip, blend mode and draw colour after
// drawing.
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

yut_result yut_pointer(yut_module* module, const yut_pointer_event* event) {
    return WithModule(module, "yut_pointer", [&](yut::capi::EmbeddedModule& m) -> yut_result {
        yut_pointer_event e;
        std::string error;
        // The host's struct has to reach only to the end of `y`, the last field read here, so a
        // shorter struct that still holds the position is accepted.
        if (!ReadSized(event, "yut_pointer", offsetof(yut_pointer_event, y) + sizeof(float), e, error))
            return Fail(YUT_ERROR_INVALID_ARGUMENT, error);
        if (e.phase < YUT_POINTER_DOWN || e.phase > YUT_POINTER_CANCEL)
            return Fail(YUT_ERROR_INVALID_ARGUMENT,
                        "yut_pointer: phase " + std::to_string(e.phase) + " is not a yut_pointer_phase (0 to 3)");
        if (!std::isfinite(e.x) || !std::isfinite(e.y))
            return Fail(YUT_ERROR_INVALID_ARGUMENT, "yut_pointer: the position is not finite");
        // The first use of input() marks the module as played by a person, which changes how it
        // closes after the results. All checks therefore come before it, and a refused event does
        // not count.
        m.input().Pointer(e.id, static_cast<engine::PointerPhase>(e.phase), {e.x, e.y});
        return Succeed();
    });
}

yut_result yut_key(yut_module* module, const yut_key_event* event) {
    return WithModule(module, "yut_key", [&](yut::capi::EmbeddedModule& m) -> yut_result {
        yut_key_event e;
        std::string error;
        // Asks for the whole struct, unlike yut_pointer.
        if (!ReadSized(event, "yut_key", sizeof(yut_key_event), e, error))
            return Fail(YUT_ERROR_INVALID_ARGUMENT, error);
        if (!IsKeyCode(e.key))
            return Fail(YUT_ERROR_INVALID_ARGUMENT,
                        "yut_key: " + std::to_string(e.key) +
                            " is not a key code (a yut_key_code, or a printable key's lower-case ASCII code)");
        // Any value other than zero counts as true for `down` and `repeat`.
        m.input().Key(static_cast<engine::Key>(e.key), e.down != 0, e.repeat != 0);
        return Succeed();
    });
}

// Empty text passes the UTF-8 check and is handed on like any other. As with the pointer, only
// accepted text reaches input() and marks a person as playing.
yut_result yut_text(yut_module* module, const char* utf8) {
    return WithModule(module, "yut_text", [&](yut::capi::EmbeddedModule& m) -> yut_result {
        if (utf8 == nullptr) return Fail(YUT_ERROR_INVALID_ARGUMENT, "yut_text needs the text, not NULL");
        if (!IsUtf8(utf8)) return Fail(YUT_ERROR_INVALID_ARGUMENT, "yut_text: the text is not UTF-8");
        m.input().Text(utf8);
        return Succeed();
    });
}

yut_result yut_composition(yut_module* module, const char* utf8, int cursor) {
    return WithModule(module, "yut_composition", [&](yut::capi::EmbeddedModule& m) -> yut_result {
        if (utf8 == nullptr) return Fail(YUT_ERROR_INVALID_ARGUMENT, "yut_composition needs the text, not NULL");
        if (!IsUtf8(utf8)) return Fail(YUT_ERROR_INVALID_ARGUMENT, "yut_composition: the text is not UTF-8");
        const int length = CodePoints(utf8);
        // The cursor counts characters, not bytes, and may stand after the last one: a single
        // three-byte character allows 0 and 1, and empty text allows only 0.
        if (cursor < 0 || cursor > length)
            return Fail(YUT_ERROR_INVALID_ARGUMENT, "yut_composition: cursor " + std::to_string(cursor) +
                                                        " is outside the text (0 to " + std::to_string(length) + ")");
        m.input().Composition(utf8, cursor);
        return Succeed();
    });
}

int yut_text_input_wanted(const yut_module* module) {
    if (module == nullptr || !Live().Contains(module)) return 0;
    // TextInputWanted is not a const method, though it only reads a flag of the keyboard, so the
    // const of the C signature is cast away here.
    auto& m = const_cast<yut_module*>(module)->module;
    return m.TextInputWanted() ? 1 : 0;
}

yut_result yut_resize(yut_module* module, const yut_drawable* drawable) {
    return WithModule(module, "yut_resize", [&](yut::capi::EmbeddedModule& m) -> yut_result {
        yut_drawable d;
        std::string error;
        if (!ReadSized(drawable, "yut_resize", sizeof(yut_drawable), d, error))
            return Fail(YUT_ERROR_INVALID_ARGUMENT, error);
        constexpr int kLargest = 16384;
        // Zero is refused along with negative sizes; both limits are inclusive, so 16384 by 1 is
        // accepted.
        if (d.width < 1 || d.height < 1 || d.width > kLargest || d.height > kLargest)
            return Fail(YUT_ERROR_INVALID_ARGUMENT, "yut_resize: " + std::to_string(d.width) + "x" +
                                                        std::to_string(d.height) + " is not a drawable size (1 to " +
                                                        std::to_string(kLargest) + " pixels each way)");
        // The finite test comes first because NaN would pass both comparisons after it. The module
        // multiplies the scale by 96 for its render system, so a scale of 2 gives 192.
        if (!std::isfinite(d.pixel_scale) || d.pixel_scale <= 0.0f || d.pixel_scale > 16.0f)
            return Fail(YUT_ERROR_INVALID_ARGUMENT, "yut_resize: the pixel scale must be more than 0 and at most 16");
        m.Resize(d.width, d.height, d.pixel_scale);
        return Succeed();
    });
}

// Pausing twice is the same as pausing once. Until yut_resume, steps do nothing, the audio is
// paused and the socket, if there is one, is switched to its background heartbeat.
yut_result yut_pause(yut_module* module) {
    return WithModule(module, "yut_pause", [&](yut::capi::EmbeddedModule& m) -> yut_result {
        m.Pause();
        return Succeed();
    });
}

// Does nothing unless the module is paused. The first step afterwards is cut to the module's
// resume limit, so a long time in the background does not arrive as one huge frame.
yut_result yut_resume(yut_module* module) {
    return WithModule(module, "yut_resume", [&](yut::capi::EmbeddedModule& m) -> yut_result {
        m.Resume();
        return Succeed();
    });
}

int yut_paused(const yut_module* module) {
    return module != nullptr && Live().Contains(module) && module->module.paused() ? 1 : 0;
}

yut_result yut_focus(yut_module* module, int focused) {
    return WithModule(module, "yut_focus", [&](yut::capi::EmbeddedModule& m) -> yut_result {
        if (focused != 0 && focused != 1)
            return Fail(YUT_ERROR_INVALID_ARGUMENT,
                        "yut_focus: focused is 0 (lost) or 1 (gained), not " + std::to_string(focused));
        // Gaining the focus is accepted but changes nothing; only its loss is passed on.
        if (focused == 0) m.FocusLost();
        return Succeed();
    });
}

yut_result yut_low_memory(yut_module* module) {
    return WithModule(module, "yut_low_memory", [&](yut::capi::EmbeddedModule& m) -> yut_result {
        // Drops the drawing backend, which the next yut_draw builds again. The module stays tied
        // to the same renderer.
        m.DropPictures();
        return Succeed();
    });
}

// Can be called twice: once with a NULL buffer to learn the length, then with a buffer of at least
// one byte more. The scene is described anew each time, so a step in between can change the
// length.
yut_result yut_describe_scene(yut_module* module, char* buffer, size_t capacity, size_t* length) {
    return WithModule(module, "yut_describe_scene", [&](yut::capi::EmbeddedModule& m) -> yut_result {
        if (buffer == nullptr && capacity != 0)
            return Fail(YUT_ERROR_INVALID_ARGUMENT, "yut_describe_scene: a capacity without a buffer");
        const std::string text = m.DescribeScene();
        // Set before the capacity is checked, so the host learns the length even when its buffer
        // is too small. The closing zero is not counted: a text of 5 bytes reports 5 and needs a
        // capacity of 6.
        if (length != nullptr) *length = text.size();
        // With neither a buffer nor a length there is nowhere to put an answer, and the capacity
        // test below refuses the call.
        if (buffer == nullptr && length != nullptr) return Succeed();
        if (capacity < text.size() + 1)
            return Fail(YUT_ERROR_INVALID_ARGUMENT, "yut_describe_scene: the scene takes " +
                                                        std::to_string(text.size() + 1) + " bytes, the buffer has " +
                                                        std::to_string(capacity));
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        return Succeed();
    });
}

void yut_destroy(yut_module* module) {
    // NULL: nothing to end. A handle that is not live (destroyed already): nothing to end, and said so.
    if (module == nullptr) {
        lastError.clear();
        return;
    }
    // The handle leaves the registry before the module is deleted, so a call made with it during
    // the teardown, from a callback for instance, is already refused.
    if (!Live().Remove(module)) {
        lastError = "yut_destroy was given a module that is not alive (never made, or destroyed)";
        return;
    }
    lastError.clear();
    try {
        // Keeps the module's runtime current while its destructors run, so that code asking for
        // the current runtime finds the one being ended.
        const engine::Runtime::Scope current(&module->module.runtime());
        delete module;
    } catch (...) {
        // Nothing may escape to C; the module is gone either way.
    }
}

// The pointer leads into this thread's own text and holds until a later call on the same thread
// changes it; a host that needs the text longer must copy it. After a success it is an empty
// string, not NULL.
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
    // Reached by a number that is none of the codes above, which a C caller can pass. The names
    // are literals, so the host never frees them.
    return "unknown";
}

}  // extern "C"
