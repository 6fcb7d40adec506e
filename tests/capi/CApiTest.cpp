// The C API as a host meets it, through the shared libyut: creation and its refusals, modules side
// by side and handles that are not alive, the host operations by name and their errors, the frame
// step, a whole match against the reference server that ends with the module asking the host to
// finish, reported once and leaving the program running, and two modules of one process playing
// the same room, each as its own user.
#include "yut/yut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <SDL.h>

#include "support/TestServer.hpp"

namespace {

using namespace std::chrono_literals;

const char* Assets() { return YUT_ASSETS_DIR; }

std::string LastError() { return yut_last_error(); }

// Steps until the fact holds or the deadline passes (this program links the library, not the
// engine, so it does not use the frame pump of the module tests).
template <class Fact, class Step>
bool WaitUntil(Fact fact, Step step, std::chrono::seconds deadline) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (!fact()) {
        if (std::chrono::steady_clock::now() > until) return false;
        step();
    }
    return true;
}

// A software renderer on a surface, as a host draws offscreen.
struct Offscreen {
    Offscreen(int width, int height)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)),
          renderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr) {}
    ~Offscreen() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    // How many different colours the surface holds.
    std::size_t Colours() const {
        std::set<uint32_t> seen;
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                                static_cast<std::ptrdiff_t>(y) * surface->pitch);
            seen.insert(row, row + surface->w);
        }
        return seen.size();
    }

    SDL_Surface* surface;
    SDL_Renderer* renderer;
};

struct Host {
    int finishes = 0;
    std::vector<std::string> lines;

    yut_options Options() {
        yut_options options = YUT_OPTIONS_INIT;
        options.console_log_level = std::getenv("YUT_TEST_LOG") ? YUT_LOG_INFO : YUT_LOG_OFF;
        options.settings_path = settingsPath.c_str();
        options.on_finish = [](void* user) { ++static_cast<Host*>(user)->finishes; };
        options.on_transcript = [](const char* line, void* user) {
            static_cast<Host*>(user)->lines.emplace_back(line);
        };
        options.user = this;
        return options;
    }
    std::string settingsPath = ::testing::TempDir() + "capi-settings.json";
};

// One module for the test, destroyed at its end whatever happens.
struct Module {
    yut_module* module = nullptr;
    ~Module() { yut_destroy(module); }
};

TEST(CApiTest, CreationRefusesWhatItCannotUseAndSaysWhy) {
    yut_module* module = reinterpret_cast<yut_module*>(0x1);
    const auto empty = ::testing::TempDir() + "capi-empty-assets";
    std::filesystem::create_directories(empty);
    yut_options options = YUT_OPTIONS_INIT;
    yut_options zeroSize = options;
    zeroSize.size = 0;
    yut_options newer = options;
    newer.size = sizeof(yut_options) + 8;
    yut_options badLevel = options;
    badLevel.console_log_level = 9;
    struct Case {
        const char* name;
        const char* assets;
        const yut_options* options;
        yut_result result;
        std::string error;
    };
    const Case cases[] = {
        {"no asset folder", nullptr, nullptr, YUT_ERROR_ASSETS, "needs the asset folder"},
        {"a missing folder", "/no/such/yut/assets", nullptr, YUT_ERROR_ASSETS,
         "the asset folder /no/such/yut/assets does not exist"},
        {"a folder that is not the module's", empty.c_str(), nullptr, YUT_ERROR_ASSETS, "has no board.json"},
        {"options without a size", Assets(), &zeroSize, YUT_ERROR_INVALID_ARGUMENT, "set it to sizeof(yut_options)"},
        {"options from a newer header", Assets(), &newer, YUT_ERROR_INVALID_ARGUMENT, "built against a newer yut.h"},
        {"a log level that is none", Assets(), &badLevel, YUT_ERROR_INVALID_ARGUMENT, "console_log_level 9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        module = reinterpret_cast<yut_module*>(0x1);
        EXPECT_EQ(yut_create(c.assets, c.options, &module), c.result);
        EXPECT_EQ(module, nullptr);
        EXPECT_NE(LastError().find(c.error), std::string::npos) << LastError();
    }
    EXPECT_EQ(yut_create(Assets(), nullptr, nullptr), YUT_ERROR_INVALID_ARGUMENT);
}

TEST(CApiTest, ModulesLiveSideBySideAndAHandleThatIsNotAliveIsRefused) {
    Host host;
    // A host built when the options ended after console_log_level.
    yut_options options = host.Options();
    options.size = offsetof(yut_options, on_finish);
    Module first;
    ASSERT_EQ(yut_create(Assets(), &options, &first.module), YUT_OK) << LastError();
    EXPECT_EQ(LastError(), "");
    Module second;
    ASSERT_EQ(yut_create(Assets(), &options, &second.module), YUT_OK) << LastError();
    EXPECT_NE(second.module, first.module);

    // The fields past the host's size took their defaults: no callbacks, so OnClose is only polled.
    // Each module has its own state: closing one leaves the other running.
    ASSERT_EQ(yut_call(first.module, "OnClose", nullptr), YUT_OK);
    EXPECT_EQ(yut_finish_requested(first.module), 1);
    EXPECT_EQ(yut_step(second.module, 0.02), YUT_OK) << LastError();
    EXPECT_EQ(yut_finish_requested(second.module), 0);
    EXPECT_EQ(host.finishes, 0);

    yut_module* gone = first.module;
    yut_destroy(first.module);
    first.module = nullptr;
    yut_module* never = reinterpret_cast<yut_module*>(&host);
    for (yut_module* dead : {gone, never}) {
        EXPECT_EQ(yut_step(dead, 0.02), YUT_ERROR_INVALID_ARGUMENT);
        EXPECT_NE(LastError().find("not alive"), std::string::npos) << LastError();
        EXPECT_EQ(yut_call(dead, "ReRun", nullptr), YUT_ERROR_INVALID_ARGUMENT);
        EXPECT_EQ(yut_draw(dead, nullptr), YUT_ERROR_INVALID_ARGUMENT);
        EXPECT_EQ(yut_finish_requested(dead), 0);
        const yut_pointer_event pointer = YUT_POINTER_EVENT_INIT;
        const yut_key_event key = YUT_KEY_EVENT_INIT;
        const yut_drawable drawable{sizeof(yut_drawable), 64, 64, 1.0f};
        char buffer[8];
        size_t length = 0;
        const std::pair<const char*, yut_result> calls[] = {
            {"yut_pointer", yut_pointer(dead, &pointer)},
            {"yut_key", yut_key(dead, &key)},
            {"yut_text", yut_text(dead, "a")},
            {"yut_composition", yut_composition(dead, "a", 0)},
            {"yut_resize", yut_resize(dead, &drawable)},
            {"yut_pause", yut_pause(dead)},
            {"yut_resume", yut_resume(dead)},
            {"yut_focus", yut_focus(dead, 0)},
            {"yut_low_memory", yut_low_memory(dead)},
            {"yut_describe_scene", yut_describe_scene(dead, buffer, sizeof buffer, &length)},
        };
        for (const auto& [name, result] : calls) EXPECT_EQ(result, YUT_ERROR_INVALID_ARGUMENT) << name;
        EXPECT_EQ(yut_text_input_wanted(dead), 0);
        EXPECT_EQ(yut_paused(dead), 0);
        yut_destroy(dead);  // ignored, and said so
        EXPECT_NE(LastError().find("not alive"), std::string::npos) << LastError();
    }
    EXPECT_EQ(yut_step(second.module, 0.02), YUT_OK) << LastError();
    ASSERT_EQ(yut_create(Assets(), &options, &first.module), YUT_OK) << LastError();
}

TEST(CApiTest, HostOperationsAreCalledByNameAndBadCallsAreRefused) {
    Host host;
    auto options = host.Options();
    Module m;
    ASSERT_EQ(yut_create(Assets(), &options, &m.module), YUT_OK) << LastError();

    EXPECT_EQ(yut_call(m.module, "OnSessionEvnet", "x"), YUT_ERROR_UNKNOWN_OPERATION);
    EXPECT_NE(LastError().find("\"OnSessionEvnet\" is not a host operation"), std::string::npos) << LastError();
    EXPECT_EQ(yut_call(m.module, nullptr, "x"), YUT_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(yut_call(m.module, "OnSessionEvent", nullptr), YUT_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(yut_call(m.module, "OnSessionEvent", "tok-secret-55\n127.0.0.1\nTrue\nTrue\nen"),
              YUT_ERROR_INVALID_ARGUMENT);
    EXPECT_NE(LastError().find("5 lines"), std::string::npos) << LastError();
    EXPECT_EQ(LastError().find("tok-secret-55"), std::string::npos) << "the token is never quoted";
    EXPECT_EQ(yut_call(nullptr, "ReRun", nullptr), YUT_ERROR_INVALID_ARGUMENT);

    for (double dt : {-0.01, std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(yut_step(m.module, dt), YUT_ERROR_INVALID_ARGUMENT) << dt;
    }
    EXPECT_EQ(yut_draw(m.module, nullptr), YUT_ERROR_INVALID_ARGUMENT);
    EXPECT_NE(LastError().find("renderer, not NULL"), std::string::npos) << LastError();
    EXPECT_EQ(yut_draw(nullptr, nullptr), YUT_ERROR_INVALID_ARGUMENT);
    EXPECT_STREQ(yut_result_name(YUT_ERROR_UNSUPPORTED), "YUT_ERROR_UNSUPPORTED");

    // Success clears the last error; the operations without an argument take NULL.
    EXPECT_EQ(yut_step(m.module, 0.02), YUT_OK);
    EXPECT_EQ(LastError(), "");
    EXPECT_EQ(yut_call(m.module, "ReRun", nullptr), YUT_OK);
    EXPECT_EQ(yut_call(m.module, "OnGameEnd", nullptr), YUT_OK);
    EXPECT_EQ(yut_finish_requested(m.module), 0);
    EXPECT_EQ(yut_call(m.module, "OnClose", ""), YUT_OK);
    EXPECT_EQ(host.finishes, 1) << "reported at the end of the call that asked for it";
    EXPECT_EQ(yut_step(m.module, 0.02), YUT_OK);
    EXPECT_EQ(host.finishes, 1) << "and only once";
    EXPECT_STREQ(yut_version(), "0.3.0");
}

// The command line's check of a session text, made by the C API too: each of these would
// otherwise pass and fail only at connect time.
TEST(CApiTest, ASessionTextTheCommandLineRefusesIsRefusedWithTheLineAtFault) {
    Host host;
    auto options = host.Options();
    Module m;
    ASSERT_EQ(yut_create(Assets(), &options, &m.module), YUT_OK) << LastError();
    const std::string token = "tok-secret-77";
    const auto text = [&](const std::string& t, const std::string& port) {
        return t + "\n127.0.0.1\nTrue\nTrue\nen\n" + port;
    };
    const struct {
        const char* name;
        std::string text;
        std::string error;
    } cases[] = {
        {"port 0", text(token, "0"), "line 6"},
        {"port 65536", text(token, "65536"), "line 6"},
        {"port -1", text(token, "-1"), "line 6"},
        {"an empty port", text(token, ""), "line 6"},
        {"CR LF ends", token + "\r\n127.0.0.1\r\nTrue\r\nTrue\r\nen\r\n7000", "carriage return"},
        {"an empty token", text("", "7000"), "line 1"},
        {"an empty host", token + "\n\nTrue\nTrue\nen\n7000", "line 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(yut_call(m.module, "OnSessionEvent", c.text.c_str()), YUT_ERROR_INVALID_ARGUMENT);
        EXPECT_NE(LastError().find(c.error), std::string::npos) << LastError();
        EXPECT_EQ(LastError().find(token), std::string::npos) << "the token is never quoted";
    }
    EXPECT_EQ(yut_call(m.module, "OnSessionEvent", text(token, " 7000 ").c_str()), YUT_OK) << LastError();
}

TEST(CApiTest, InputAndLifeCallsRefuseWhatTheyCannotUseWithACode) {
    Host host;
    auto options = host.Options();
    Module m;
    ASSERT_EQ(yut_create(Assets(), &options, &m.module), YUT_OK) << LastError();
    yut_pointer_event pointer = YUT_POINTER_EVENT_INIT;
    yut_pointer_event noSize = pointer;
    noSize.size = 0;
    yut_pointer_event newer = pointer;
    newer.size = sizeof(yut_pointer_event) + 4;
    yut_pointer_event badPhase = pointer;
    badPhase.phase = 4;
    yut_pointer_event notFinite = pointer;
    notFinite.x = std::numeric_limits<float>::quiet_NaN();
    yut_key_event upperCase = YUT_KEY_EVENT_INIT;
    upperCase.key = 'A';
    yut_key_event pastTheCodes = YUT_KEY_EVENT_INIT;
    pastTheCodes.key = YUT_KEY_RIGHT_ALT + 1;
    yut_drawable empty = YUT_DRAWABLE_INIT;
    yut_drawable noScale{sizeof(yut_drawable), 640, 360, 0.0f};
    char small[4];
    size_t length = 0;
    const struct {
        const char* name;
        yut_result result;
        const char* error;
    } cases[] = {
        {"a NULL pointer event", yut_pointer(m.module, nullptr), "not NULL"},
        {"a pointer event without a size", yut_pointer(m.module, &noSize), "size is 0"},
        {"a pointer event from a newer header", yut_pointer(m.module, &newer), "sizeof"},
        {"a phase that is none", yut_pointer(m.module, &badPhase), "phase 4"},
        {"a position that is not finite", yut_pointer(m.module, &notFinite), "not finite"},
        {"a NULL key event", yut_key(m.module, nullptr), "not NULL"},
        {"an upper-case key code", yut_key(m.module, &upperCase), "65 is not a key code"},
        {"a code past the keys", yut_key(m.module, &pastTheCodes), "is not a key code"},
        {"NULL text", yut_text(m.module, nullptr), "not NULL"},
        {"text that is not UTF-8", yut_text(m.module, "caf\xe9"), "not UTF-8"},
        {"an overlong form", yut_text(m.module, "\xc0\xaf"), "not UTF-8"},
        {"a composing cursor past the text", yut_composition(m.module, "\xed\x95\x9c", 2), "outside the text"},
        {"a negative composing cursor", yut_composition(m.module, "", -1), "outside the text"},
        {"a NULL drawable", yut_resize(m.module, nullptr), "not NULL"},
        {"a drawable of no pixels", yut_resize(m.module, &empty), "not a drawable size"},
        {"a pixel scale of 0", yut_resize(m.module, &noScale), "pixel scale"},
        {"a focus that is neither", yut_focus(m.module, 2), "not 2"},
        {"a buffer too small for the scene", yut_describe_scene(m.module, small, sizeof small, &length),
         "the buffer has 4"},
        {"a capacity without a buffer", yut_describe_scene(m.module, nullptr, 8, &length), "without a buffer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, YUT_ERROR_INVALID_ARGUMENT);
    }
    // Each call's own error text, checked again since the table ran them all first.
    EXPECT_EQ(yut_key(m.module, &upperCase), YUT_ERROR_INVALID_ARGUMENT);
    EXPECT_NE(LastError().find("65 is not a key code"), std::string::npos) << LastError();
    EXPECT_EQ(yut_text(m.module, "caf\xe9"), YUT_ERROR_INVALID_ARGUMENT);
    EXPECT_NE(LastError().find("not UTF-8"), std::string::npos) << LastError();
    EXPECT_EQ(yut_describe_scene(m.module, small, sizeof small, &length), YUT_ERROR_INVALID_ARGUMENT);
    EXPECT_GT(length, sizeof small) << "the length needed is given all the same";
    EXPECT_EQ(yut_step(m.module, 0.02), YUT_OK) << "the module runs on";

    // Pausing and resuming twice does no harm; a paused module's step runs no frame.
    EXPECT_EQ(yut_pause(m.module), YUT_OK);
    EXPECT_EQ(yut_pause(m.module), YUT_OK);
    EXPECT_EQ(yut_step(m.module, 0.02), YUT_OK);
    EXPECT_EQ(yut_resume(m.module), YUT_OK);
    EXPECT_EQ(yut_resume(m.module), YUT_OK);
    EXPECT_EQ(yut_paused(m.module), 0);
}

// The scene's description as a host reads it: what shows where, in the drawable's pixels.
struct Scene {
    explicit Scene(yut_module* module) {
        size_t length = 0;
        EXPECT_EQ(yut_describe_scene(module, nullptr, 0, &length), YUT_OK) << LastError();
        text.assign(length + 1, '\0');
        EXPECT_EQ(yut_describe_scene(module, text.data(), text.size(), nullptr), YUT_OK) << LastError();
        text.resize(length);
    }
    // The object's part of the text ("" when it is not there).
    std::string Object(const std::string& path) const {
        const auto at = text.find("{\"path\":\"" + path + "\"");
        if (at == std::string::npos) return "";
        return text.substr(at, text.find("{\"path\":", at + 1) - at);
    }
    // The middle of its rectangle.
    std::optional<std::pair<float, float>> Middle(const std::string& path) const {
        const auto object = Object(path);
        const auto at = object.find("\"rect\":[");
        if (at == std::string::npos) return std::nullopt;
        float x = 0, y = 0, w = 0, h = 0;
        if (std::sscanf(object.c_str() + at + 8, "%f,%f,%f,%f", &x, &y, &w, &h) != 4) return std::nullopt;
        return std::make_pair(x + w / 2, y + h / 2);
    }
    std::string text;
};

TEST(CApiTest, ATapOnTheChatFieldTakesTextAndTheHostsKeysAsTheWindowDoes) {
    Host host;
    auto options = host.Options();
    Module m;
    ASSERT_EQ(yut_create(Assets(), &options, &m.module), YUT_OK) << LastError();
    // A high-density display: 640×360 window coordinates over 1280×720 pixels.
    const yut_drawable drawable{sizeof(yut_drawable), 1280, 720, 2.0f};
    ASSERT_EQ(yut_resize(m.module, &drawable), YUT_OK) << LastError();
    // In a room: until then the loading panel covers the screens.
    support::TestServer server;
    const auto session = server.Token(17, "hana") + "\n127.0.0.1\nFalse\nFalse\nen\n" + std::to_string(server.Port());
    ASSERT_EQ(yut_call(m.module, "OnSessionEvent", session.c_str()), YUT_OK) << LastError();
    const std::string field = "Canvas/ChatArea/ChatLine/Input";
    ASSERT_TRUE(WaitUntil(
        [&] {
            const Scene scene(m.module);
            return scene.Middle(field) &&
                   scene.Object("Canvas/LoadingPanel").find("\"activeInHierarchy\":false") != std::string::npos;
        },
        [&] {
            ASSERT_EQ(yut_step(m.module, 0.02), YUT_OK);
            std::this_thread::yield();
        },
        20s))
        << "the game scene shows its chat field";
    const auto at = *Scene(m.module).Middle(field);
    EXPECT_EQ(yut_text_input_wanted(m.module), 0);

    yut_pointer_event tap = YUT_POINTER_EVENT_INIT;
    tap.id = 5;
    tap.x = at.first / 2;
    tap.y = at.second / 2;
    ASSERT_EQ(yut_pointer(m.module, &tap), YUT_OK) << LastError();
    ASSERT_EQ(yut_step(m.module, 0.02), YUT_OK);
    tap.phase = YUT_POINTER_UP;
    ASSERT_EQ(yut_pointer(m.module, &tap), YUT_OK) << LastError();
    for (int i = 0; i < 2; ++i) ASSERT_EQ(yut_step(m.module, 0.02), YUT_OK);
    EXPECT_EQ(yut_text_input_wanted(m.module), 1) << "the field has the focus: the host shows its keyboard";

    ASSERT_EQ(yut_composition(m.module, "\xed\x95\x9c", 1), YUT_OK) << LastError();
    ASSERT_EQ(yut_step(m.module, 0.02), YUT_OK);
    ASSERT_EQ(yut_text(m.module, "hi \xed\x95\x9c"), YUT_OK) << LastError();
    ASSERT_EQ(yut_step(m.module, 0.02), YUT_OK);
    EXPECT_NE(Scene(m.module).Object(field).find("\"text\":\"hi \xed\x95\x9c\""), std::string::npos)
        << Scene(m.module).Object(field);
    yut_key_event backspace = YUT_KEY_EVENT_INIT;
    backspace.key = YUT_KEY_BACKSPACE;
    ASSERT_EQ(yut_key(m.module, &backspace), YUT_OK) << LastError();
    ASSERT_EQ(yut_step(m.module, 0.02), YUT_OK);
    backspace.down = 0;
    ASSERT_EQ(yut_key(m.module, &backspace), YUT_OK) << LastError();
    ASSERT_EQ(yut_step(m.module, 0.02), YUT_OK);
    EXPECT_NE(Scene(m.module).Object(field).find("\"text\":\"hi \""), std::string::npos)
        << Scene(m.module).Object(field);

    // A finger left down when the window loses the focus is cancelled, and the module runs on.
    tap.phase = YUT_POINTER_DOWN;
    ASSERT_EQ(yut_pointer(m.module, &tap), YUT_OK);
    ASSERT_EQ(yut_focus(m.module, 0), YUT_OK);
    ASSERT_EQ(yut_focus(m.module, 1), YUT_OK);
    tap.phase = YUT_POINTER_UP;
    EXPECT_EQ(yut_pointer(m.module, &tap), YUT_OK) << "an up of a cancelled pointer is ignored";
    EXPECT_EQ(yut_step(m.module, 0.02), YUT_OK);
}

TEST(CApiTest, DrawsTheFrameIntoTheHostsRendererAndLeavesItsDrawStateAsItWas) {
    Host host;
    auto options = host.Options();
    Offscreen screen(320, 180);
    Offscreen other(64, 64);
    ASSERT_NE(screen.renderer, nullptr) << SDL_GetError();
    {
        Module m;
        ASSERT_EQ(yut_create(Assets(), &options, &m.module), YUT_OK) << LastError();
        for (int i = 0; i < 3; ++i) ASSERT_EQ(yut_step(m.module, 0.02), YUT_OK);

        const SDL_Rect viewport{10, 20, 30, 40};
        SDL_RenderSetViewport(screen.renderer, &viewport);
        SDL_SetRenderDrawColor(screen.renderer, 1, 2, 3, 4);
        SDL_SetRenderDrawBlendMode(screen.renderer, SDL_BLENDMODE_ADD);
        ASSERT_EQ(yut_draw(m.module, screen.renderer), YUT_OK) << LastError();
        SDL_Rect after{};
        SDL_RenderGetViewport(screen.renderer, &after);
        EXPECT_TRUE(after.x == 10 && after.y == 20 && after.w == 30 && after.h == 40) << "the viewport is put back";
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_GetRenderDrawColor(screen.renderer, &r, &g, &b, &a);
        EXPECT_TRUE(r == 1 && g == 2 && b == 3 && a == 4) << "the draw colour is put back";
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        SDL_GetRenderDrawBlendMode(screen.renderer, &blend);
        EXPECT_EQ(blend, SDL_BLENDMODE_ADD);
        EXPECT_GT(screen.Colours(), 8u) << "the board and its panels, not one flat colour";

        // Laid out for the output from the next step on, and drawn again.
        ASSERT_EQ(yut_step(m.module, 0.02), YUT_OK);
        ASSERT_EQ(yut_draw(m.module, screen.renderer), YUT_OK) << LastError();
        EXPECT_EQ(yut_draw(m.module, other.renderer), YUT_ERROR_INVALID_ARGUMENT);
        EXPECT_NE(LastError().find("renderer of its first yut_draw"), std::string::npos) << LastError();

        // Short of memory: the kept pictures go, and the next frame makes them again.
        ASSERT_EQ(yut_low_memory(m.module), YUT_OK) << LastError();
        SDL_SetRenderDrawColor(screen.renderer, 0, 0, 0, 255);
        SDL_RenderClear(screen.renderer);
        ASSERT_EQ(yut_step(m.module, 0.02), YUT_OK);
        ASSERT_EQ(yut_draw(m.module, screen.renderer), YUT_OK) << LastError();
        EXPECT_GT(screen.Colours(), 8u);
        EXPECT_EQ(yut_draw(m.module, other.renderer), YUT_ERROR_INVALID_ARGUMENT) << "still the first renderer only";
    }  // the module goes before the renderers, as yut.h asks
}

TEST(CApiTest, AWholeMatchEndsWithTheModuleAskingTheHostToFinish) {
    auto config = support::TestServer::FastConfig();
    config.throwTime = 20ms;
    config.moveTime = 20ms;
    support::TestServer server(config);
    Host host;
    auto options = host.Options();
    Module m;
    ASSERT_EQ(yut_create(Assets(), &options, &m.module), YUT_OK) << LastError();
    const auto session = server.Token(9, "hana") + "\n127.0.0.1\nTrue\nTrue\nen\n" + std::to_string(server.Port());
    ASSERT_EQ(yut_call(m.module, "OnSessionEvent", session.c_str()), YUT_OK) << LastError();

    // Frames of a fixed step while the server's threads play: the host's clock is its own. The
    // host shows every tenth frame.
    Offscreen screen(256, 144);
    int frames = 0;
    ASSERT_TRUE(WaitUntil([&] { return host.finishes > 0; },
                          [&] {
                              EXPECT_EQ(yut_step(m.module, 0.02), YUT_OK) << LastError();
                              if (++frames % 10 == 0) {
                                  EXPECT_EQ(yut_draw(m.module, screen.renderer), YUT_OK) << LastError();
                              }
                              std::this_thread::yield();
                          },
                          60s));
    // A slow build may see the match end within ten frames: the last frame is drawn as well.
    EXPECT_EQ(yut_draw(m.module, screen.renderer), YUT_OK) << LastError();
    EXPECT_GT(screen.Colours(), 8u);
    EXPECT_EQ(host.finishes, 1);
    EXPECT_EQ(yut_finish_requested(m.module), 1);
    ASSERT_FALSE(host.lines.empty());
    EXPECT_EQ(host.lines.front(), "Linked as hana (user 9)");
    EXPECT_NE(host.lines.back().find(" wins the match: you "), std::string::npos) << host.lines.back();
    EXPECT_EQ(yut_step(m.module, 0.02), YUT_OK) << "the module stays usable until the host destroys it";
    yut_destroy(m.module);  // before the renderer it drew into
    m.module = nullptr;
}

// Two modules of one process, each with its own session text (its own user), seated in the same room
// of the reference server and stepped alternately on this thread to the end of the match: each
// transcript shows the whole match as its own user saw it.
TEST(CApiTest, TwoModulesOfOneProcessPlayTheSameRoomEachAsItsOwnUser) {
    auto config = support::TestServer::FastConfig();
    config.throwTime = 20ms;
    config.moveTime = 20ms;
    config.fillWait = 3s;  // long enough for both to join the line before bots fill the room
    support::TestServer server(config);
    struct Player {
        int64_t id;
        std::string name;
        Host host;
        Module module;
    };
    Player players[2] = {{21, "hana", {}, {}}, {22, "mina", {}, {}}};
    players[1].host.settingsPath = ::testing::TempDir() + "capi-settings-second.json";
    for (auto& p : players) {
        auto options = p.host.Options();
        ASSERT_EQ(yut_create(Assets(), &options, &p.module.module), YUT_OK) << LastError();
    }
    for (auto& p : players) {
        const auto session =
            server.Token(p.id, p.name) + "\n127.0.0.1\nTrue\nTrue\nen\n" + std::to_string(server.Port());
        ASSERT_EQ(yut_call(p.module.module, "OnSessionEvent", session.c_str()), YUT_OK) << LastError();
    }
    // The server fills the room by its own clock, so the host steps by the real clock here, as a
    // host does, and frame time does not run ahead of the server's fill wait.
    const auto bothFinished = [&] { return players[0].host.finishes > 0 && players[1].host.finishes > 0; };
    auto previous = std::chrono::steady_clock::now();
    const bool finished = WaitUntil(
        bothFinished,
        [&] {
            const auto now = std::chrono::steady_clock::now();
            const double dt = std::chrono::duration<double>(now - previous).count();
            previous = now;
            for (auto& p : players) {
                if (p.host.finishes == 0) {
                    EXPECT_EQ(yut_step(p.module.module, dt), YUT_OK) << LastError();
                }
            }
            std::this_thread::yield();
        },
        90s);
    for (auto& p : players) {
        if (finished) break;
        std::string shown;
        for (const auto& line : p.host.lines) shown += line + "\n";
        ADD_FAILURE() << p.name << " did not finish; its transcript:\n" << shown;
    }
    ASSERT_TRUE(finished);

    // The room as announced, without the viewer's own "(you)" mark.
    const auto roomLine = [](const std::vector<std::string>& lines) {
        for (std::string line : lines) {
            if (line.rfind("Room ", 0) != 0) continue;
            if (const auto you = line.find(" (you)"); you != std::string::npos) line.erase(you, 6);
            return line;
        }
        return std::string();
    };
    for (auto& p : players) {
        SCOPED_TRACE(p.name);
        const auto& lines = p.host.lines;
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "Linked as " + p.name + " (user " + std::to_string(p.id) + ")");
        EXPECT_NE(lines.back().find(" wins the match: you "), std::string::npos) << lines.back();
        EXPECT_EQ(p.host.finishes, 1);
        const auto room = roomLine(lines);
        EXPECT_NE(room.find("hana"), std::string::npos) << room;
        EXPECT_NE(room.find("mina"), std::string::npos) << room;
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(p.name + " (you)") != std::string::npos;
        })) << "the transcript names its own user as the viewer";
    }
    EXPECT_EQ(roomLine(players[0].host.lines), roomLine(players[1].host.lines)) << "one room, seen by both";
}

}  // namespace
