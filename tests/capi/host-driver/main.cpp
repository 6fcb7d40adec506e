// A person at an embedded module, played by a program through the C API alone: an offscreen
// software renderer, frames of 1/60 s, and the scene description to find the gauge, the units,
// the lit places, the chat field and the result screen's OK. Every action it means to send is
// printed ("sent throw" on the gauge, "sent move UNIT PLACE", "sent chat TEXT", "sent ok", and
// "sent release" for every pointer lifted, since any release may throw), with the match's
// transcript ("| line"), so that a test can hold the server's log against it.
//
//   host-driver SESSION-FILE [MAX-SECONDS]
#include <SDL.h>
#include <yut/yut.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int Width = 960;
constexpr int Height = 540;
// Each step advances the module by this fixed amount, however long it takes in real time. The
// limit in main is counted on the wall clock instead.
constexpr double Frame = 1.0 / 60.0;
constexpr const char* ChatLine = "good luck, all";

struct Point {
    float x, y;
};

class Driver {
public:
    // Both pointers are borrowed: main destroys the module and the renderer after the driver has
    // gone out of scope.
    explicit Driver(yut_module* module, SDL_Renderer* renderer) : module_(module), renderer_(renderer) {}

    bool Step() {
        if (yut_step(module_, Frame) != YUT_OK) return Fail("yut_step");
        // Drawing happens on every tenth step only. The counter grows only after a step that
        // succeeded, and it includes the steps taken inside taps.
        if (++frames_ % 10 == 0 && yut_draw(module_, renderer_) != YUT_OK) return Fail("yut_draw");
        return true;
    }

    // The scene as the module describes it now.
    bool Look() {
        // Asked first with no buffer, for the length alone, then again to fill the text. No step
        // may come between the two calls, or the length could be out of date.
        size_t length = 0;
        if (yut_describe_scene(module_, nullptr, 0, &length) != YUT_OK) return Fail("yut_describe_scene");
        // One character more than the length leaves room for the terminating zero, which the later
        // resize cuts off so that the parser does not see it.
        std::string text(length + 1, '\0');
        if (yut_describe_scene(module_, text.data(), text.size(), nullptr) != YUT_OK) return Fail("yut_describe_scene");
        text.resize(length);
        const auto scene = nlohmann::json::parse(text);
        // Where, Shows and Paths answer from this snapshot until the next Look, even when steps
        // have been taken since.
        objects_.clear();
        for (const auto& object : scene["objects"]) objects_[object["path"].get<std::string>()] = object;
        return true;
    }

    // The middle of where an object shows, when it shows.
    std::optional<Point> Where(const std::string& path) const {
        const auto it = objects_.find(path);
        if (it == objects_.end() || !it->second["activeInHierarchy"].get<bool>() || it->second["rect"].is_null())
            return std::nullopt;
        const auto& r = it->second["rect"];
        // The rect is read as x, y, width, height: [100, 40, 60, 20] gives the point (130, 50). A
        // middle outside the window counts as not showing, and x = 960 is already outside.
        const float x = r[0].get<float>() + r[2].get<float>() / 2, y = r[1].get<float>() + r[3].get<float>() / 2;
        if (x < 0 || y < 0 || x >= Width || y >= Height) return std::nullopt;
        return Point{x, y};
    }
    // Unlike Where, this needs neither a rect nor a place inside the window, only that the object
    // is active.
    bool Shows(const std::string& path) const {
        const auto it = objects_.find(path);
        return it != objects_.end() && it->second["activeInHierarchy"].get<bool>();
    }
    // The map keeps paths sorted, so a search that takes the first match chooses the same one for
    // the same scene.
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const auto& [path, object] : objects_) paths.push_back(path);
        return paths;
    }

    // The release line is printed before the event is handed over, so it stands ahead of any
    // transcript line the release sets off.
    bool Pointer(int phase, Point at) {
        // A release throws in the person's throw phase wherever it is: one that lands just as the
        // next throw phase opens throws too.
        if (phase == YUT_POINTER_UP) std::cout << "sent release\n";
        yut_pointer_event event = YUT_POINTER_EVENT_INIT;
        event.phase = phase;
        event.x = at.x;
        event.y = at.y;
        return yut_pointer(module_, &event) == YUT_OK || Fail("yut_pointer");
    }
    // Down, a frame, up, and two frames for what the release set off.
    bool Tap(Point at) {
        // The chain stops at the first call that fails. Three frames pass, so whoever needs the
        // scene as the tap left it must call Look again.
        return Pointer(YUT_POINTER_DOWN, at) && Step() && Pointer(YUT_POINTER_UP, at) && Step() && Step();
    }
    // One event is sent twice, the second time with down cleared. No step lies between, so press
    // and release arrive in the same frame.
    bool Key(int key) {
        yut_key_event event = YUT_KEY_EVENT_INIT;
        event.key = key;
        if (yut_key(module_, &event) != YUT_OK) return Fail("yut_key");
        event.down = 0;
        return yut_key(module_, &event) == YUT_OK || Fail("yut_key");
    }

    // Returns false so that callers can write "return Fail(...)" or "|| Fail(...)". The flag is
    // never cleared, which lets main ignore single results and stop at its loop condition.
    bool Fail(const char* what) {
        std::cerr << "host-driver: " << what << " failed: " << yut_last_error() << "\n";
        failed_ = true;
        return false;
    }
    bool failed() const { return failed_; }
    long frames() const { return frames_; }

private:
    yut_module* module_;
    SDL_Renderer* renderer_;
    long frames_ = 0;
    bool failed_ = false;
    std::map<std::string, nlohmann::json> objects_;
};

// Lines are only ever appended, so the index of a line stays valid for the whole run.
struct Transcript {
    std::vector<std::string> lines;
};

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }
bool EndsWith(const std::string& text, const std::string& end) {
    // The size is tested first because the unsigned subtraction would wrap when the text is
    // shorter than the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: host-driver SESSION-FILE [MAX-SECONDS]\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::string session((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const double maxSeconds = argc > 2 ? std::stod(argv[2]) : 120;

    // Declared before the module and still alive when it is destroyed, since the callback reaches
    // it through the raw user pointer.
    Transcript transcript;
    yut_options options = YUT_OPTIONS_INIT;
    options.console_log_level = YUT_LOG_WARNING;
    // The lambda captures nothing, as it must to become a plain C function pointer. Each line is
    // flushed so that a reader at the other end of a pipe gets it at once.
    options.on_transcript = [](const char* line, void* user) {
        static_cast<Transcript*>(user)->lines.emplace_back(line);
        std::cout << "| " << line << "\n" << std::flush;
    };
    options.user = &transcript;
    yut_module* module = nullptr;
    if (yut_create(YUT_HOST_ASSETS_DIR, &options, &module) != YUT_OK) {
        std::cerr << "host-driver: " << yut_last_error() << "\n";
        return 1;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    yut_drawable drawable = YUT_DRAWABLE_INIT;
    drawable.width = Width;
    drawable.height = Height;
    // Stays 1 unless the module asked to finish and no call of the driver failed.
    int status = 1;
    {
        Driver driver(module, renderer);
        if (yut_resize(module, &drawable) != YUT_OK || yut_call(module, "OnSessionEvent", session.c_str()) != YUT_OK) {
            driver.Fail("starting");
        }
        std::string me;           // "NAME (you)"
        std::string mySeat;       // "2"
        // Holds a line index plus one, like phase below, so 0 means that nothing has been acted on
        // yet.
        std::size_t actedAt = 0;  // the transcript line of the phase last acted on
        bool chatted = false, confirmed = false;
        int throws = 0, moves = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
        while (!driver.failed() && !yut_finish_requested(module) && std::chrono::steady_clock::now() < deadline) {
            if (!driver.Step()) break;
            // The scene is described and parsed on every third frame only. If Look fails, the loop
            // condition ends the run.
            if (driver.frames() % 3 != 0 || !driver.Look()) continue;
            const auto& lines = transcript.lines;
            if (me.empty()) {
                for (const auto& line : lines) {
                    // For "Room A seat 1 Bo (x), seat 2 Ann (you) (", the search backwards from "
                    // (you) (" finds the second " seat ". The seat is then "2" and me is "Ann
                    // (you)", as " (you)" is six characters long.
                    const auto you = line.find(" (you) (");
                    if (!StartsWith(line, "Room ") || you == std::string::npos) continue;
                    const auto seat = line.rfind(" seat ", you);
                    const auto name = line.find(' ', seat + 6);
                    mySeat = line.substr(seat + 6, name - seat - 6);
                    me = line.substr(name + 1, you + 6 - name - 1);
                }
                if (me.empty()) continue;
            }
            // Once the result shows, no chat, throw or move is tried. After OK the loop just keeps
            // stepping until the module asks to finish.
            if (driver.Shows("Canvas/ResultScreen")) {
                if (confirmed) continue;
                if (auto at = driver.Where("Canvas/ResultScreen/Confirm")) {
                    std::cout << "sent ok\n";
                    confirmed = driver.Tap(*at);
                }
                continue;
            }
            // The latest phase line, and whether it is the person's.
            std::size_t phase = 0;
            // Phase lines of all players count and the last one wins, so another player's turn
            // replaces the person's as the current phase.
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (lines[i].find(" to throw (") != std::string::npos ||
                    lines[i].find(" may move: ") != std::string::npos)
                    phase = i + 1;
            }
            // A copy, because the steps below can append to the transcript and move its strings.
            const std::string phaseLine = phase ? lines[phase - 1] : "";
            const bool myThrow = StartsWith(phaseLine, me + " to throw (");
            const bool myMove = StartsWith(phaseLine, me + " may move: ");

            // The chat waits for a phase that is not the person's throw, because the tap on the
            // field ends in a release and that would throw.
            if (!chatted && phase && !myThrow) {
                if (auto at = driver.Where("Canvas/ChatArea/ChatLine/Input")) {
                    chatted = true;
                    driver.Tap(*at);
                    if (!yut_text_input_wanted(module)) std::cerr << "host-driver: the chat field wants no text\n";
                    if (yut_text(module, ChatLine) != YUT_OK) driver.Fail("yut_text");
                    driver.Step();
                    driver.Key(YUT_KEY_RETURN);
                    driver.Step();
                    std::cout << "sent chat " << ChatLine << "\n";
                }
            }
            // Each phase line is acted on once. A throw marks it only when the gauge is found, so
            // a gauge not yet showing is tried again at a later look.
            if (phase == actedAt || (!myThrow && !myMove)) continue;
            if (myThrow) {
                auto at = driver.Where("Canvas/YutUI/Bar/Fill");
                if (!at) continue;
                actedAt = phase;
                driver.Pointer(YUT_POINTER_DOWN, *at);
                // The hold runs from 3 to 9 frames and then starts over: throw 0 holds 3, throw 6
                // holds 9, throw 7 holds 3 again.
                for (int i = 0; i < 3 + throws % 7; ++i) driver.Step();
                std::cout << "sent throw\n" << std::flush;
                driver.Pointer(YUT_POINTER_UP, *at);
                driver.Step();
                ++throws;
                continue;
            }
            // A move: the first unit listed that can be picked, then a lit place.
            actedAt = phase;
            const std::string options = phaseLine.substr(phaseLine.find(": ") + 2);
            std::optional<int> unit;
            for (int u = 0; u < 8 && !unit; ++u) {
                // For seat 2 and unit 0 this is " 2_0 to ". The leading space keeps it from
                // matching inside "12_0 to ".
                const std::string key = " " + mySeat + "_" + std::to_string(u) + " to ";
                if (options.find(key) == std::string::npos) continue;
                std::optional<Point> at;
                for (const auto& path : driver.Paths()) {
                    if (EndsWith(path, "/Character_" + mySeat + "_" + std::to_string(u))) at = driver.Where(path);
                }
                // When the piece cannot be tapped on the board, the unit's button is used instead.
                if (!at) at = driver.Where("Canvas/UnitButtons/Unit" + std::to_string(u));
                if (!at) continue;
                driver.Tap(*at);
                unit = u;
            }
            // The tap has taken frames since the last look, so the lit places must be read afresh.
            if (!unit || !driver.Look()) continue;
            for (const auto& path : driver.Paths()) {
                const std::string tail = "/Highlight";
                if (!StartsWith(path, "BoardRoot/Board/Places/") || !EndsWith(path, tail) || !driver.Shows(path))
                    continue;
                // The highlight tells that a place is lit, but the tap goes to its parent:
                // "BoardRoot/Board/Places/P5/Highlight" gives the place ending in "P5", and "P5"
                // is printed.
                const std::string place = path.substr(0, path.size() - tail.size());
                auto at = driver.Where(place);
                if (!at) continue;
                std::cout << "sent move " << *unit << " " << place.substr(place.rfind('/') + 1) << "\n" << std::flush;
                driver.Tap(*at);
                ++moves;
                break;
            }
        }
        // These count what the driver sent, not what the match accepted.
        std::cout << "host-driver: " << throws << " throws, " << moves << " moves, chat "
                  << (chatted ? "sent" : "not sent") << ", result " << (confirmed ? "confirmed" : "not confirmed")
                  << ", " << driver.frames() << " frames\n";
        if (yut_finish_requested(module) && !driver.failed()) status = 0;
        if (!yut_finish_requested(module)) std::cerr << "host-driver: the match did not end in time\n";
    }
    // The order matters: the module goes before the renderer it was given to draw with, and the
    // surface goes last because the software renderer draws into it.
    yut_destroy(module);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return status;
}
